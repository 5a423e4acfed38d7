#include "projects/ui/AddProjectWindow.h"

#include <QLineEdit>

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "gui/WindowKeys.h"

#include "ui_AddProjectWindow.h"

namespace orvane {

namespace {

constexpr int kSendPage = 1;

void selectAllOf(QWidget* field, bool select)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        select ? line->selectAll() : line->deselect();
    } else if (auto* box = qobject_cast<QComboBox*>(field); box != nullptr && box->lineEdit() != nullptr) {
        select ? box->lineEdit()->selectAll() : box->lineEdit()->deselect();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
        if (select) {
            text->selectAll();
        } else {
            QTextCursor cursor = text->textCursor();
            cursor.clearSelection();
            text->setTextCursor(cursor);
        }
    }
}

} // namespace

AddProjectWindow::AddProjectWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), ui_(std::make_unique<Ui::AddProjectWindow>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    // Derived fields the user does not edit.
    ui_->编辑框_验证码前->setVisible(false);
    ui_->编辑框_验证码后->setVisible(false);
    ui_->标签_验证码前->setVisible(false);
    ui_->标签_验证码后->setVisible(false);
    ui_->组合框1->setCurrentIndex(0);
    showTypePage(0);

    connect(ui_->组合框1, &QComboBox::currentIndexChanged, this, &AddProjectWindow::showTypePage);
    connect(ui_->编辑框_完整短信, &QPlainTextEdit::textChanged, this, &AddProjectWindow::analyseSample);
    connect(ui_->组合框_选择验证码, &QComboBox::currentTextChanged, this, &AddProjectWindow::chooseCode);
    connect(ui_->链接_输入项目名称, &QPushButton::clicked, this, [this] { focusStep(ui_->编辑框_项目名称); });
    connect(ui_->链接_输入APP名称, &QPushButton::clicked, this, [this] { focusStep(ui_->编辑框_APP名称); });
    connect(ui_->链接_粘贴完整的短信, &QPushButton::clicked, this,
            [this] { focusStep(ui_->编辑框_完整短信); });
    connect(ui_->链接_选择验证码, &QPushButton::clicked, this, [this] { focusStep(ui_->组合框_选择验证码); });
    connect(ui_->链接_完成, &QPushButton::clicked, this, &AddProjectWindow::submit);
    connect(ui_->按钮1, &QPushButton::clicked, this, &AddProjectWindow::submit);
}

AddProjectWindow::~AddProjectWindow() = default;

void AddProjectWindow::showTypePage(int index)
{
    ui_->选择夹1->setCurrentIndex(index == kSendPage ? kSendPage : 0);
}

void AddProjectWindow::analyseSample()
{
    analysis_ = orvane::analyseSample(toGbk(ui_->编辑框_完整短信->toPlainText()));
    ui_->编辑框_特征码->clear();
    QComboBox* codes = ui_->组合框_选择验证码;
    {
        const QSignalBlocker quiet(codes);
        codes->clear();
        for (const std::string& candidate : analysis_.candidates) {
            codes->addItem(fromGbk(candidate));
        }
        codes->setCurrentIndex(codes->count() > 0 ? 0 : -1);
    }
    chooseCode();
}

void AddProjectWindow::chooseCode()
{
    const CodeChoice choice = orvane::chooseCode(toGbk(ui_->编辑框_完整短信->toPlainText()),
                                                 toGbk(ui_->组合框_选择验证码->currentText()), analysis_);
    ui_->编辑框_验证码前->setText(fromGbk(choice.before));
    ui_->编辑框_验证码后->setText(fromGbk(choice.after));
    ui_->编辑框_特征码->setText(fromGbk(choice.featureBox));
}

void AddProjectWindow::focusStep(QWidget* field)
{
    for (QWidget* other :
         {static_cast<QWidget*>(ui_->编辑框_项目名称), static_cast<QWidget*>(ui_->编辑框_APP名称),
          static_cast<QWidget*>(ui_->编辑框_完整短信), static_cast<QWidget*>(ui_->组合框_选择验证码)}) {
        selectAllOf(other, other == field);
    }
    field->setFocus();
}

SubmissionForm AddProjectWindow::form() const
{
    SubmissionForm form;
    const bool send = ui_->组合框1->currentIndex() == kSendPage;
    form.type = ui_->组合框1->currentIndex() < 0 ? SubmissionType::None
                : send                           ? SubmissionType::Send
                                                 : SubmissionType::Receive;
    form.typeText = toGbk(ui_->组合框1->currentText());
    form.name = toGbk((send ? ui_->编辑框1 : ui_->编辑框_项目名称)->text());
    form.site = toGbk((send ? ui_->编辑框2 : ui_->编辑框_APP名称)->text());
    form.sms = toGbk(ui_->编辑框_完整短信->toPlainText());
    form.featureText = toGbk(ui_->编辑框_特征码->text());
    form.before = toGbk(ui_->编辑框_验证码前->text());
    form.after = toGbk(ui_->编辑框_验证码后->text());
    form.content = toGbk(ui_->编辑框4->toPlainText());
    form.mobile = toGbk(ui_->编辑框5->text());
    form.unicom = toGbk(ui_->编辑框6->text());
    form.telecom = toGbk(ui_->编辑框7->text());
    return form;
}

void AddProjectWindow::submit()
{
    if (submission_.isRunning()) {
        return;
    }
    if (const FormCheck unsendable =
            unsendableBox({ui_->编辑框1, ui_->编辑框2, ui_->编辑框_项目名称, ui_->编辑框_APP名称,
                           ui_->编辑框_完整短信, ui_->编辑框_特征码, ui_->编辑框_验证码前,
                           ui_->编辑框_验证码后, ui_->编辑框4, ui_->编辑框5, ui_->编辑框6, ui_->编辑框7})) {
        messages_.show(*unsendable);
        return;
    }
    const SubmissionForm submission = form();
    // With neither type chosen nothing is sent and nothing shown.
    if (submission.type == SubmissionType::None) {
        return;
    }
    if (const FormCheck refusal = submissionRefusal(submission)) {
        messages_.show(*refusal);
        return;
    }
    submission_.start(
        [this, submission](TaskRun& run) {
            const PlatformClient& client = run.client();
            const Outcome outcome = submitProject(client, submission);
            run.post([this, outcome, type = submission.type, hold = run.hold()] {
                submitted(outcome, type, hold);
            });
        },
        {{ui_->按钮1, ui_->链接_完成}});
}

void AddProjectWindow::submitted(const Outcome& outcome, SubmissionType type, TaskHold hold)
{
    if (!outcome.succeeded()) {
        messages_.show(*outcome.message, std::move(hold));
        return;
    }
    if (type == SubmissionType::Send) {
        for (QLineEdit* field : {ui_->编辑框1, ui_->编辑框2, ui_->编辑框5, ui_->编辑框6, ui_->编辑框7}) {
            field->clear();
        }
        ui_->编辑框4->clear();
        messages_.show(*outcome.message, std::move(hold));
        return;
    }
    // The window closes once the box is closed; the box outlives it on the main window.
    messages_.over(parentWidget()).show(*outcome.message);
    close();
}

} // namespace orvane
