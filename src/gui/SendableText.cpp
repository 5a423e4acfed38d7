#include "gui/SendableText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "gui/GbkText.h"

namespace orvane {

namespace {

QString typedText(const QWidget& box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(&box)) {
        return line->text();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&box)) {
        return combo->currentText();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&box)) {
        return plain->toPlainText();
    }
    return {};
}

QString labelOf(const QWidget& box)
{
    for (const QLabel* label : box.window()->findChildren<QLabel*>()) {
        if (label->buddy() == &box) {
            return label->text().remove(QLatin1Char('&'));
        }
    }
    return box.objectName();
}

} // namespace

FormCheck unsendableBox(std::initializer_list<const QWidget*> boxes)
{
    for (const QWidget* box : boxes) {
        if (box == nullptr) {
            continue;
        }
        const QString text = typedText(*box);
        if (FormCheck refusal =
                unsendableTextRefusal(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                          static_cast<std::size_t>(text.size())),
                                      toGbk(labelOf(*box)))) {
            return refusal;
        }
    }
    return std::nullopt;
}

} // namespace orvane
