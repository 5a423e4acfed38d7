#pragma once
// Page 10 "系统设置": the preferences of the group "软件设置" with its save button 按钮23, and
// the container 规则编辑器容器 that holds the code-extraction rule editor.
#include "app/MainPage.h"

#include <memory>

namespace Ui {
class SettingsPage;
}

namespace orvane {

struct SettingsUpdate;

class SettingsPage final : public MainPage {
    Q_OBJECT
public:
    SettingsPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~SettingsPage() override;

    // Number boxes get the stored numbers, the check boxes whose flag is "1" are checked.
    void applySettings(const Settings& settings) override;

    // The rule editor's place on this page (a widget with an empty vertical layout).
    QWidget* ruleEditorContainer() const;

    // The eight preferences as the save button stores them.
    SettingsUpdate preferences() const;

private:
    void save();

    std::unique_ptr<Ui::SettingsPage> ui_;
};

} // namespace orvane
