#include "account/ui/RegisterWindow.h"

#include <QPointer>

#include "account/Registration.h"
#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/LastingOutcome.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "gui/WindowKeys.h"

#include "ui_RegisterWindow.h"

namespace orvane {

RegisterWindow::RegisterWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), ui_(std::make_unique<Ui::RegisterWindow>()),
      messages_(context.messages(), this), task_(this, context)
{
    ui_->setupUi(this);
    closeOnEscape(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    // The bank name travels through a box the user never sees; so does the verification value.
    ui_->编辑框10->hide();
    ui_->编辑框11->hide();
    ui_->编辑框11->setText(fromGbk(context_.config().registrationCode));
    typeChosen(ui_->组合框1->currentIndex());

    connect(ui_->组合框1, &QComboBox::currentIndexChanged, this, &RegisterWindow::typeChosen);
    connect(ui_->组合框3, &QComboBox::currentTextChanged, ui_->编辑框10, &QLineEdit::setText);
    connect(ui_->按钮1, &QPushButton::clicked, this, &RegisterWindow::submit);
}

RegisterWindow::~RegisterWindow() = default;

void RegisterWindow::typeChosen(int index)
{
    const bool developer = ui_->组合框1->itemText(index) == QStringLiteral("开发用户");
    for (QWidget* widget : {static_cast<QWidget*>(ui_->编辑框9), static_cast<QWidget*>(ui_->编辑框8),
                            static_cast<QWidget*>(ui_->编辑框7), static_cast<QWidget*>(ui_->组合框3),
                            static_cast<QWidget*>(ui_->标签9), static_cast<QWidget*>(ui_->标签10),
                            static_cast<QWidget*>(ui_->标签11), static_cast<QWidget*>(ui_->标签12)}) {
        widget->setVisible(developer);
    }
}

RegistrationForm RegisterWindow::form() const
{
    RegistrationForm form;
    form.type = toGbk(ui_->组合框1->currentText());
    form.account = toGbk(ui_->编辑框1->text());
    form.password = toGbk(ui_->编辑框2->text());
    form.confirmation = toGbk(ui_->编辑框3->text());
    form.qq = toGbk(ui_->编辑框4->text());
    form.email = toGbk(ui_->编辑框5->text());
    form.question = toGbk(ui_->组合框2->currentText());
    form.answer = toGbk(ui_->编辑框6->text());
    form.bankCard = toGbk(ui_->编辑框8->text());
    form.payeeName = toGbk(ui_->编辑框7->text());
    form.bankBranch = toGbk(ui_->编辑框9->text());
    form.bankName = toGbk(ui_->编辑框10->text());
    form.verification = toGbk(ui_->编辑框11->text());
    return form;
}

void RegisterWindow::submit()
{
    if (task_.isRunning()) {
        return;
    }
    if (const FormCheck unsendable =
            unsendableBox({ui_->编辑框1, ui_->编辑框2, ui_->编辑框3, ui_->编辑框4, ui_->编辑框5, ui_->编辑框6,
                           ui_->编辑框8, ui_->编辑框7, ui_->编辑框9})) {
        messages_.show(*unsendable);
        return;
    }
    const RegistrationForm values = form();
    if (const FormCheck refused = checkRegistration(values)) {
        messages_.show(*refused);
        return;
    }
    // A registration runs to its end when the window closes; its outcome is then shown over the
    // window it was opened from.
    QWidget* holder = outcomeHolder(context_, this);
    task_.start(
        [window = QPointer<RegisterWindow>(this), holderMessages = messages_.over(holder),
         values](TaskRun& run) {
            const Outcome result = registrationResult(requestRegistration(run.client(), values));
            run.post([window, holderMessages, result, values, hold = run.hold()] {
                if (window) {
                    window->answered(result, values, hold);
                } else if (result.message) {
                    holderMessages.show(*result.message, hold);
                }
            });
        },
        {.controls = {ui_->按钮1}, .lastsWith = holder});
}

void RegisterWindow::answered(const Outcome& result, const RegistrationForm& values, TaskHold hold)
{
    if (!result.succeeded()) {
        messages_.show(*result.message, std::move(hold));
        return;
    }
    // The box stays up over the login window after this one has closed.
    messages_.over(parentWidget()).show(*result.message);
    emit registered(fromGbk(values.account), fromGbk(values.password));
    close();
}

} // namespace orvane
