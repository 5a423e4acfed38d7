#pragma once
// "请求公开对接": asks card dealers to offer a public docking for a project at the amount the
// dealer is to receive, showing what the user will pay by the platform's markup rule. The rule is
// fetched when the window opens and kept by the page for the windows after it.
#include <QWidget>

#include "dockings/PublicDockings.h"
#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"

#include <memory>
#include <optional>

namespace Ui {
class PublicDockingRequestWindow;
}

namespace orvane {

class AppContext;

class PublicDockingRequestWindow final : public QWidget {
    Q_OBJECT
public:
    // markupRule: the page's rule, replaced when this window's request brings one; parent (the
    // page) outlives it and shows the result of a request that closed this window.
    PublicDockingRequestWindow(AppContext& context, std::optional<MarkupRule>& markupRule, QWidget* parent);
    ~PublicDockingRequestWindow() override;

private:
    void fetchMarkupRule();
    void showUserPrice();
    void search();
    void confirm();

    AppContext& context_;
    std::optional<MarkupRule>& markupRule_;
    std::unique_ptr<Ui::PublicDockingRequestWindow> ui_;
    PageMessages messages_;
    // Last: their workers end before the rest goes.
    BackgroundTask markup_{this, context_};
    BackgroundTask search_{this, context_};
    BackgroundTask request_{this, context_};
};

} // namespace orvane
