#pragma once
// Page 7 "公开对接": the paged list of public dockings in 超级列表框8, filtered by project id,
// joining the selected one (menu "公开对接"), and the window that asks dealers for a public
// docking. The markup rule that window fetches is kept here until its next opening.
#include "dockings/PublicDockings.h"
#include "gui/BackgroundTask.h"
#include "gui/MainPage.h"
#include "gui/PageMessages.h"

#include <memory>
#include <optional>
#include <string>

class QPoint;
class QMenu;

namespace Ui {
class PublicDockingPage;
}

namespace orvane {

template <typename Row> class RowTableModel;
using PublicDockingModel = RowTableModel<PublicDockingRow>;

class PublicDockingPage final : public MainPage {
    Q_OBJECT
public:
    PublicDockingPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~PublicDockingPage() override;

    // The toolbar entry: the list query, leaving the query button and the page label alone.
    bool startEntryCommand() override;

signals:
    // A public docking was joined: the exclusive docking list reloads.
    void dockingJoined();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "查询": the list query for the page in the page box.
    void query();
    // Who asked: the 查询 button shows the page it asks for and is disabled meanwhile; opening the
    // page queries quietly.
    enum class QueryStart { OnOpening, ByButton };
    void startQuery(QueryStart start);
    void previousPublicPage();
    void nextPublicPage();
    void joinSelected();
    void openRequestWindow();
    void showMenu(const QPoint& position);

    std::unique_ptr<Ui::PublicDockingPage> ui_;
    PublicDockingModel* dockings_; // the rows of 超级列表框8, owned by the list
    QMenu* menu_;                  // "公开对接", owned by the list
    std::optional<MarkupRule> markupRule_;
    PageMessages messages_;
    // Last: their workers end before the rest goes.
    BackgroundTask query_{this, context_};
    BackgroundTask join_{this, context_};
};

} // namespace orvane
