#include "settings/ui/SettingsPage.h"

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/MessageService.h"
#include "settings/ui/RuleEditor.h"
#include "store/LocalStore.h"
#include "store/SettingNumbers.h"

#include "ui_SettingsPage.h"

#include <array>
#include <utility>

namespace orvane {

namespace {

void checkWhenSet(QCheckBox* box, bool flag)
{
    // Never unchecked here: every box starts unchecked.
    if (flag) {
        box->setChecked(true);
    }
}

// The whole number a box holds, as decimal text; nullopt when it holds none in its range.
std::optional<std::string> typedNumber(const QLineEdit* box, SettingNumber number)
{
    const std::optional<int> value = readSettingNumber(number, toGbk(box->text()));
    return value ? std::optional(std::to_string(*value)) : std::nullopt;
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

std::array<SettingsPage::NumberBox, 3> SettingsPage::numberBoxes() const
{
    return {{{ui_->编辑框_短信间隔, ui_->标签_短信间隔, SettingNumber::PollInterval},
             {ui_->编辑框_短信超时, ui_->标签_短信超时, SettingNumber::Timeout},
             {ui_->编辑框_余额刷新, ui_->标签_余额刷新, SettingNumber::Refresh}}};
}

void SettingsPage::applySettings(const Settings& settings)
{
    // A stored number outside its range shows (and is used as) a new file's value.
    ui_->编辑框_余额刷新->setText(
        QString::number(usableSettingNumber(SettingNumber::Refresh, settings.refreshSeconds)));
    ui_->编辑框_短信间隔->setText(
        QString::number(usableSettingNumber(SettingNumber::PollInterval, settings.pollIntervalSeconds)));
    ui_->编辑框_短信超时->setText(
        QString::number(usableSettingNumber(SettingNumber::Timeout, settings.timeoutMinutes)));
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
    update.pollIntervalSeconds = typedNumber(ui_->编辑框_短信间隔, SettingNumber::PollInterval);
    update.timeoutMinutes = typedNumber(ui_->编辑框_短信超时, SettingNumber::Timeout);
    update.refreshSeconds = typedNumber(ui_->编辑框_余额刷新, SettingNumber::Refresh);
    return update;
}

void SettingsPage::publish()
{
    // A box that holds no usable number (yet) leaves the value the other pages use as it was.
    SettingsUpdate update = preferences();
    const SettingsUpdate& before = context_.preferences.options();
    for (auto [now, previous] : {std::pair{&update.pollIntervalSeconds, &before.pollIntervalSeconds},
                                 std::pair{&update.timeoutMinutes, &before.timeoutMinutes},
                                 std::pair{&update.refreshSeconds, &before.refreshSeconds}}) {
        if (!*now) {
            *now = *previous;
        }
    }
    context_.preferences.setOptions(std::move(update));
}

void SettingsPage::save()
{
    for (const NumberBox& box : numberBoxes()) {
        if (!readSettingNumber(box.number, toGbk(box.edit->text()))) {
            const SettingRange range = settingRange(box.number);
            QString name = box.label->text();
            name.remove(QChar(u'：'));
            context_.messages.inform(this, QStringLiteral("%1请填写%2到%3之间的整数，设置未保存")
                                               .arg(name)
                                               .arg(range.min)
                                               .arg(range.max));
            box.edit->setFocus();
            return;
        }
    }
    if (!context_.store.saveSettings(preferences())) {
        context_.messages.inform(this, QStringLiteral("保存失败：设置文件 %1 现在无法写入，设置未保存")
                                           .arg(QString::fromStdString(context_.store.path())));
        return;
    }
    context_.saveOwnOptions();
    context_.messages.inform(this, QStringLiteral("保存成功"));
}

} // namespace orvane
