#include "settings/ui/SettingsPage.h"

#include "api/IntegerText.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/MessageService.h"
#include "settings/ui/RuleEditor.h"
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
    // The other pages follow the boxes as they change, saved or not.
    for (QLineEdit* box : {ui_->编辑框_短信间隔, ui_->编辑框_短信超时, ui_->编辑框_余额刷新}) {
        connect(box, &QLineEdit::textChanged, this, &SettingsPage::publish);
    }
    for (QCheckBox* box : {ui_->选择框_复制手机号, ui_->选择框_点击复制, ui_->选择框_复制验证码,
                           ui_->选择框_播放声音, ui_->选择框_置顶显示}) {
        connect(box, &QCheckBox::toggled, this, &SettingsPage::publish);
    }
    publish();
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

void SettingsPage::publish()
{
    context_.preferences.setOptions(preferences());
}

void SettingsPage::save()
{
    context_.store.saveSettings(preferences());
    context_.messages.inform(this, QStringLiteral("保存成功"));
}

} // namespace orvane
