#pragma once
// "修改密保": changes the security question and answer. The request proves itself with the
// question and answer of the last security check; on success those become the new ones as typed
// and the window closes.
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

#include <memory>

namespace Ui {
class SecurityQuestionWindow;
}

namespace orvane {

class AppContext;

class SecurityQuestionWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SecurityQuestionWindow(AppContext& context, QWidget* parent = nullptr);
    ~SecurityQuestionWindow() override;

private:
    void submit();

    AppContext& context_;
    std::unique_ptr<Ui::SecurityQuestionWindow> ui_;
    PageMessages messages_;
    BackgroundTask task_; // last: stopped when its owner goes
};

} // namespace orvane
