#include "settings/ui/SettingsPage.h"

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/MessageService.h"
#include "settings/ui/RuleEditor.h"
#include "store/LocalStore.h"

#include "ui_SettingsPage.h"

namespace orvane {

namespace {

void checkWhenSet(QCheckBox* box, bool flag)
{
    // Never unchecked here: every box starts unchecked.
    if (flag) {
        box->setChecked(true);
    }
}

// As typed; an empty box leaves its column unchanged.
std::optional<std::string> typedNumber(const QLineEdit* box)
{
    const std::string text = toGbk(box->text());
    return text.empty() ? std::nullopt : std::optional(text);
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
    // Our own option, kept in the own preferences file: followed at once, stored by 按钮23 too.
    ui_->选择框_桌面通知->setChecked(context_.ownOptions.notifyCodes);
    connect(ui_->选择框_桌面通知, &QCheckBox::toggled, this,
            [this](bool checked) { context_.ownOptions.notifyCodes = checked; });
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::applySettings(const Settings& settings)
{
    ui_->编辑框_余额刷新->setText(QString::number(settings.refreshSeconds));
    ui_->编辑框_短信间隔->setText(QString::number(settings.pollIntervalSeconds));
    ui_->编辑框_短信超时->setText(QString::number(settings.timeoutMinutes));
    checkWhenSet(ui_->选择框_复制手机号, settings.copyNumber);
    checkWhenSet(ui_->选择框_点击复制, settings.clickCopy);
    checkWhenSet(ui_->选择框_复制验证码, settings.copyCode);
    checkWhenSet(ui_->选择框_播放声音, settings.playSound);
    checkWhenSet(ui_->选择框_置顶显示, settings.alwaysOnTop);
}

SettingsUpdate SettingsPage::preferences() const
{
    SettingsUpdate update;
    update.alwaysOnTop = ui_->选择框_置顶显示->isChecked();
    update.playSound = ui_->选择框_播放声音->isChecked();
    update.clickCopy = ui_->选择框_点击复制->isChecked();
    update.copyCode = ui_->选择框_复制验证码->isChecked();
    update.copyNumber = ui_->选择框_复制手机号->isChecked();
    update.pollIntervalSeconds = typedNumber(ui_->编辑框_短信间隔);
    update.timeoutMinutes = typedNumber(ui_->编辑框_短信超时);
    update.refreshSeconds = typedNumber(ui_->编辑框_余额刷新);
    return update;
}

void SettingsPage::publish()
{
    context_.preferences.setOptions(preferences());
}

void SettingsPage::save()
{
    context_.store.saveSettings(preferences());
    context_.saveOwnOptions();
    context_.messages.inform(this, QStringLiteral("保存成功"));
}

} // namespace orvane
