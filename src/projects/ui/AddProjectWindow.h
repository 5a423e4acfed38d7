#pragma once
// "添加项目": submits a new project for review. The receive page analyses the pasted sample SMS on
// every change (candidate codes, feature text, the text before and after the chosen code); the
// send page takes the content and the target numbers. Each window keeps its own analysis.
#include <QWidget>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"
#include "projects/ProjectSubmission.h"
#include "projects/SampleAnalysis.h"

#include <memory>

namespace Ui {
class AddProjectWindow;
}

namespace orvane {

class AppContext;

class AddProjectWindow final : public QWidget {
    Q_OBJECT
public:
    explicit AddProjectWindow(AppContext& context, QWidget* parent = nullptr);
    ~AddProjectWindow() override;

    // "确认申请新项目" and the step link "完成".
    void submit();

private:
    void showTypePage(int index);
    void analyseSample();
    void chooseCode();
    // A step link: focus and select the field, clear the selection of the other three.
    void focusStep(QWidget* field);
    SubmissionForm form() const;
    void submitted(const Outcome& outcome, SubmissionType type, TaskHold hold);

    AppContext& context_;
    std::unique_ptr<Ui::AddProjectWindow> ui_;
    SampleAnalysis analysis_;
    PageMessages messages_;
    BackgroundTask submission_{this, context_}; // last: stopped when its owner goes
};

} // namespace orvane
