#pragma once
// Page 10 "系统设置": the preferences of the group "软件设置" with its save button 按钮23, and
// the code-extraction rule editor in its container 规则编辑器容器.
#include <QString>

#include "gui/MainPage.h"
#include "gui/PageMessages.h"
#include "store/SettingNumbers.h"

#include <array>
#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class SettingsPage;
}

namespace orvane {

class RuleEditor;
struct SettingsUpdate;

class SettingsPage final : public MainPage {
    Q_OBJECT
public:
    SettingsPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~SettingsPage() override;

    // Number boxes get the stored numbers, the check boxes whose flag is on are checked.
    void applySettings(const Settings& settings) override;

    RuleEditor* ruleEditor() const { return ruleEditor_; }

    // The eight preferences as the save button stores them.
    SettingsUpdate preferences() const;

    // "前端置顶显示" as the main window's menu check "前端显示" shows it.
    void showAlwaysOnTop(bool onTop);

signals:
    // The box "前端置顶显示" was checked or unchecked.
    void alwaysOnTopToggled(bool onTop);

private:
    struct NumberBox {
        QLineEdit* edit;
        QLabel* label;
        SettingNumber number;
    };
    std::array<NumberBox, 5> numberBoxes() const;
    // The boxes as the other pages use them; a box without a usable number keeps its last value,
    // and the code lengths keep theirs while the shortest is longer than the longest.
    void publish();
    // Refuses a number box without a whole number in its range, naming it, and a shortest code
    // length above the longest; nothing is saved then and the refused box shows its saved value.
    void save();
    // What each number box showed when it was last loaded or saved.
    void rememberSavedNumbers();
    void putBackSavedNumber(const NumberBox& box);

    std::unique_ptr<Ui::SettingsPage> ui_;
    PageMessages messages_;
    RuleEditor* ruleEditor_ = nullptr;
    std::array<QString, 5> savedNumbers_;
};

} // namespace orvane
