#include "settings/ui/SettingsPage.h"

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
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
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::SettingsPage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    // The editor shows the stored extraction mode and rules by itself.
    ruleEditor_ = new RuleEditor(context, ui_->规则编辑器容器);
    ui_->规则编辑器容器->layout()->addWidget(ruleEditor_);
    connect(ui_->按钮23, &QPushButton::clicked, this, &SettingsPage::save);
    // The other pages follow the boxes as they change, saved or not.
    for (const NumberBox& box : numberBoxes()) {
        connect(box.edit, &QLineEdit::textChanged, this, &SettingsPage::publish);
    }
    rememberSavedNumbers();
    for (QCheckBox* box : {ui_->选择框_复制手机号, ui_->选择框_点击复制, ui_->选择框_复制验证码,
                           ui_->选择框_播放声音, ui_->选择框_置顶显示}) {
        connect(box, &QCheckBox::toggled, this, &SettingsPage::publish);
    }
    connect(ui_->选择框_置顶显示, &QCheckBox::toggled, this, &SettingsPage::alwaysOnTopToggled);
    publish();
    // Our own options, kept in the own preferences file: followed at once, stored by 按钮23 too.
    ui_->选择框_桌面通知->setChecked(context_.settings().ownOptions().notifyCodes);
    connect(ui_->选择框_桌面通知, &QCheckBox::toggled, this,
            [this](bool checked) { context_.settings().setNotifyCodes(checked); });
    // The script interface follows the box at once too: a call after unchecking is refused.
    ui_->选择框_脚本控制->setChecked(context_.settings().ownOptions().scriptControl);
    connect(ui_->选择框_脚本控制, &QCheckBox::toggled, this,
            [this](bool checked) { context_.settings().setScriptControl(checked); });
    ui_->选择框_清除验证码->setChecked(context_.settings().ownOptions().clearCopiedCode);
    connect(ui_->选择框_清除验证码, &QCheckBox::toggled, this,
            [this](bool checked) { context_.settings().setClearCopiedCode(checked); });
}

SettingsPage::~SettingsPage() = default;

std::array<SettingsPage::NumberBox, 5> SettingsPage::numberBoxes() const
{
    return {{{ui_->编辑框_短信间隔, ui_->标签_短信间隔, SettingNumber::PollInterval},
             {ui_->编辑框_短信超时, ui_->标签_短信超时, SettingNumber::Timeout},
             {ui_->编辑框_余额刷新, ui_->标签_余额刷新, SettingNumber::Refresh},
             {ui_->编辑框12, ui_->标签_最短位数, SettingNumber::CodeMin},
             {ui_->编辑框13, ui_->标签_最长位数, SettingNumber::CodeMax}}};
}

void SettingsPage::rememberSavedNumbers()
{
    const std::array<NumberBox, 5> boxes = numberBoxes();
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        savedNumbers_[index] = boxes[index].edit->text();
    }
}

void SettingsPage::putBackSavedNumber(const NumberBox& box)
{
    const std::array<NumberBox, 5> boxes = numberBoxes();
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        if (boxes[index].edit == box.edit) {
            box.edit->setText(savedNumbers_[index]);
        }
    }
    box.edit->setFocus();
    box.edit->selectAll();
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
    const auto [codeMin, codeMax] = usableCodeLengths(settings.codeMin, settings.codeMax);
    ui_->编辑框12->setText(QString::number(codeMin));
    ui_->编辑框13->setText(QString::number(codeMax));
    rememberSavedNumbers();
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
    update.codeMin = readSettingNumber(SettingNumber::CodeMin, toGbk(ui_->编辑框12->text()));
    update.codeMax = readSettingNumber(SettingNumber::CodeMax, toGbk(ui_->编辑框13->text()));
    return update;
}

void SettingsPage::showAlwaysOnTop(bool onTop)
{
    ui_->选择框_置顶显示->setChecked(onTop);
}

void SettingsPage::publish()
{
    // A box that holds no usable number (yet) leaves the value the other pages use as it was.
    SettingsUpdate update = preferences();
    const SettingsUpdate& before = context_.settings().options();
    for (auto [now, previous] : {std::pair{&update.pollIntervalSeconds, &before.pollIntervalSeconds},
                                 std::pair{&update.timeoutMinutes, &before.timeoutMinutes},
                                 std::pair{&update.refreshSeconds, &before.refreshSeconds}}) {
        if (!*now) {
            *now = *previous;
        }
    }
    if (!update.codeMin || !update.codeMax || *update.codeMin > *update.codeMax) {
        update.codeMin = before.codeMin;
        update.codeMax = before.codeMax;
    }
    context_.settings().setOptions(std::move(update));
}

void SettingsPage::save()
{
    for (const NumberBox& box : numberBoxes()) {
        if (!readSettingNumber(box.number, toGbk(box.edit->text()))) {
            const SettingRange range = settingRange(box.number);
            QString name = box.label->text();
            name.remove(QChar(u'：'));
            messages_.inform(QStringLiteral("%1请填写%2到%3之间的整数，设置未保存")
                                 .arg(name)
                                 .arg(range.min)
                                 .arg(range.max));
            putBackSavedNumber(box);
            return;
        }
    }
    const SettingsUpdate typed = preferences();
    if (*typed.codeMin > *typed.codeMax) {
        messages_.inform(QStringLiteral("验证码最短位数不能大于最长位数，设置未保存"));
        // The box typed since the last save goes back; the shortest one when both were.
        const NumberBox shortest = numberBoxes()[3];
        putBackSavedNumber(shortest.edit->text() != savedNumbers_[3] ? shortest : numberBoxes()[4]);
        return;
    }
    if (!context_.settings().saveOptions(preferences())) {
        messages_.inform(QStringLiteral("保存失败：设置文件 %1 现在无法写入，设置未保存")
                             .arg(QString::fromStdString(context_.settings().filePath())));
        return;
    }
    rememberSavedNumbers();
    messages_.inform(QStringLiteral("保存成功"));
}

} // namespace orvane
