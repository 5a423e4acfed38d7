#include "receive/ui/CodeCorrectionWindow.h"

#include <QMouseEvent>
#include <QTextCursor>

#include "gui/AppContext.h"
#include "gui/CalendarTime.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/RowTableModel.h"
#include "receive/ReceiveStatus.h"
#include "text/Text.h"

#include "ui_CodeCorrectionWindow.h"

#include <array>

namespace orvane {

namespace {

constexpr std::array<ListColumn, 4> kPreviewColumns{{
    {"短信", 360},
    {"现在的验证码", 110},
    {"规则的验证码", 110},
    {"结果", 50},
}};

std::string shownCode(const std::string& code)
{
    return code.empty() ? noCodeText() : code;
}

std::string previewText(const ReplayedMessage& row, int column)
{
    switch (column) {
    case 0:
        return row.prepared->message.smsGbk;
    case 1:
        return shownCode(row.prepared->codeToday);
    case 2:
        return shownCode(row.codeWithRule);
    default:
        return row.changed ? utf8ToGbk("改变") : std::string();
    }
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

CodeCorrectionWindow::CodeCorrectionWindow(AppContext& context, std::string journalFolder,
                                           std::string projectId, std::string smsGbk, QWidget* parent)
    : QDialog(parent), context_(context), projectId_(std::move(projectId)), smsGbk_(std::move(smsGbk)),
      mode_(context.settings().extractionMode()), ui_(std::make_unique<Ui::CodeCorrectionWindow>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    preview_ = new RowTableModel<ReplayedMessage>(kPreviewColumns, previewText, ui_->列表_纠正预览);
    preview_->showIn(*ui_->列表_纠正预览);
    ui_->编辑框_纠正短信->setPlainText(fromGbk(smsGbk_));
    ui_->编辑框_纠正短信->viewport()->installEventFilter(this);
    ui_->标签_纠正模式->setVisible(modeUsingRules(mode_) != mode_);
    ui_->按钮_纠正保存->setEnabled(false);
    connect(ui_->编辑框_纠正短信, &QPlainTextEdit::selectionChanged, this,
            &CodeCorrectionWindow::choiceChanged);
    connect(ui_->按钮_纠正保存, &QPushButton::clicked, this, &CodeCorrectionWindow::save);
    connect(ui_->按钮_纠正取消, &QPushButton::clicked, this, &QDialog::close);
    readJournal(std::move(journalFolder));
}

CodeCorrectionWindow::~CodeCorrectionWindow() = default;

void CodeCorrectionWindow::readJournal(std::string journalFolder)
{
    // The heuristics run once per message here, on a worker; each choice then only cuts.
    reading_.start([this, folder = std::move(journalFolder), projectId = projectId_, sms = smsGbk_,
                    mode = mode_, rules = context_.settings().rules(),
                    now = wallSeconds(context_.clock())](TaskRun& run) {
        auto prepared = std::make_shared<const std::vector<PreparedMessage>>(prepareReplay(
            withMessage(NumberJournal(folder, now).messages(projectId), sms), mode, rules, projectId));
        run.post([this, prepared] {
            prepared_ = prepared;
            showPreview();
        });
    });
}

std::string CodeCorrectionWindow::chosenCode() const
{
    return rule_ ? rule_->code : std::string();
}

bool CodeCorrectionWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->编辑框_纠正短信->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        selectRunAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CodeCorrectionWindow::selectRunAt(const QPoint& position)
{
    // A double click on a digit selects its run of digits, on a letter its run of letters and
    // digits; the word selection of the text box would take the Chinese around them as well.
    const QString text = ui_->编辑框_纠正短信->toPlainText();
    int at = ui_->编辑框_纠正短信->cursorForPosition(position).position();
    if (at >= text.size() || !isAsciiLetterOrDigit(text[at])) {
        --at; // the click fell on the right half of the character before
    }
    if (at < 0 || at >= text.size() || !isAsciiLetterOrDigit(text[at])) {
        return;
    }
    const auto belongs = isAsciiDigit(text[at]) ? isAsciiDigit : isAsciiLetterOrDigit;
    int first = at;
    int last = at + 1;
    while (first > 0 && belongs(text[first - 1])) {
        --first;
    }
    while (last < text.size() && belongs(text[last])) {
        ++last;
    }
    QTextCursor cursor = ui_->编辑框_纠正短信->textCursor();
    cursor.setPosition(first);
    cursor.setPosition(last, QTextCursor::KeepAnchor);
    ui_->编辑框_纠正短信->setTextCursor(cursor);
}

void CodeCorrectionWindow::choiceChanged()
{
    const std::optional<std::string> code =
        selectedCode(toGbk(ui_->编辑框_纠正短信->textCursor().selectedText()));
    rule_ = code ? std::optional<CorrectedRule>(correctedRule(smsGbk_, *code)) : std::nullopt;
    ui_->标签_纠正验证码->setText(QStringLiteral("验证码：") + (code ? fromGbk(*code) : QString()));
    ui_->按钮_纠正保存->setEnabled(rule_.has_value());
    showPreview();
}

void CodeCorrectionWindow::showPreview()
{
    if (!prepared_) {
        return; // shown once the journal has been read
    }
    if (!rule_ || !rule_->savable) {
        preview_->replaceRows({});
        ui_->标签_纠正统计->setText(
            rule_ ? QStringLiteral("验证码前后没有可用作规则的文字，保存只纠正本条验证码")
                  : QStringLiteral("%1 条短信").arg(prepared_->size()));
        return;
    }
    const RuleReplay replay = replayRule(*prepared_, mode_, rule_->markers);
    preview_->replaceRows(replay.messages);
    ui_->标签_纠正统计->setText(fromGbk(replaySummary(replay)));
}

void CodeCorrectionWindow::save()
{
    if (!rule_) {
        return;
    }
    if (!rule_->savable) {
        finish();
        return;
    }
    if (!hasRuleFor(context_.settings().storedRules(), projectId_)) {
        storeRule();
        return;
    }
    messages_.confirm(
        QStringLiteral("项目%1已有提取规则，保存将替换原来的规则，是否继续？").arg(fromGbk(projectId_)),
        [this](bool accepted) {
            if (accepted) {
                storeRule();
            }
        });
}

void CodeCorrectionWindow::storeRule()
{
    context_.settings().replaceProjectRule(projectId_, rule_->markers.before, rule_->markers.after);
    emit rulesChanged();
    finish();
}

void CodeCorrectionWindow::finish()
{
    emit codeCorrected(fromGbk(rule_->code));
    close();
}

} // namespace orvane
