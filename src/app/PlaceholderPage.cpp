#include "app/PlaceholderPage.h"

#include "ui_PlaceholderPage.h"

namespace orvane {

PlaceholderPage::PlaceholderPage(AppContext& context, PageHost& host, const QString& title, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::PlaceholderPage>())
{
    ui_->setupUi(this);
    ui_->标签_未开放->setText(notAvailableText(title));
}

PlaceholderPage::~PlaceholderPage() = default;

QString PlaceholderPage::notAvailableText(const QString& feature)
{
    return QStringLiteral("“%1”功能暂未开放").arg(feature);
}

} // namespace orvane
