#include "app/SettingsPage.h"

#include "api/IntegerText.h"
#include "app/AppContext.h"
#include "app/GbkText.h"
#include "app/MessageService.h"
#include "receive/ui/RuleEditor.h"
#include "store/LocalStore.h"

#include "ui_SettingsPage.h"

namespace orvane {

namespace {

std::string flagOf(const QCheckBox* box)
{
    return box->isChecked() ? "1" : "0";
}

void checkWhenSet(QCheckBox* box, const std::string& flag)
{
    // Never unchecked here: every box starts unchecked.
    if (flag == "1") {
        box->setChecked(true);
    }
}

} // namespace

SettingsPage::SettingsPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::SettingsPage>())
{
    ui_->setupUi(this);
    // The editor shows the stored extraction mode and rules by itself.
    ruleEditor_ = new RuleEditor(context, ui_->规则编辑器容器);
    ui_->规则编辑器容器->layout()->addWidget(ruleEditor_);
    connect(ui_->按钮23, &QPushButton::clicked, this, &SettingsPage::save);
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::applySettings(const Settings& settings)
{
    ui_->编辑框_余额刷新->setText(QString::number(readInteger(settings.Refresh)));
    ui_->编辑框_短信间隔->setText(QString::number(readInteger(settings.interval)));
    ui_->编辑框_短信超时->setText(QString::number(readInteger(settings.overtime)));
    checkWhenSet(ui_->选择框_复制手机号, settings.copy_mobile);
    checkWhenSet(ui_->选择框_点击复制, settings.clickcopylist);
    checkWhenSet(ui_->选择框_复制验证码, settings.copy_code);
    checkWhenSet(ui_->选择框_播放声音, settings.playsound);
    checkWhenSet(ui_->选择框_置顶显示, settings.Highest);
}

SettingsUpdate SettingsPage::preferences() const
{
    SettingsUpdate update;
    update.Highest = flagOf(ui_->选择框_置顶显示);
    update.playsound = flagOf(ui_->选择框_播放声音);
    update.clickcopylist = flagOf(ui_->选择框_点击复制);
    update.copy_code = flagOf(ui_->选择框_复制验证码);
    update.copy_mobile = flagOf(ui_->选择框_复制手机号);
    // As typed: an empty box leaves its column unchanged.
    update.interval = toGbk(ui_->编辑框_短信间隔->text());
    update.overtime = toGbk(ui_->编辑框_短信超时->text());
    update.Refresh = toGbk(ui_->编辑框_余额刷新->text());
    return update;
}

void SettingsPage::save()
{
    context_.store.saveSettings(preferences());
    context_.messages.inform(this, QStringLiteral("保存成功"));
}

} // namespace orvane
