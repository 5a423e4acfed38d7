#pragma once
// Page 1 "项目列表": the catalogue search, the favourites listing, adding and removing favourites
// by the buttons and by the menu "项目列表", and the rebuild of the receive tab's project box.
#include <QPointer>

#include "gui/BackgroundTask.h"
#include "gui/MainPage.h"
#include "gui/PageMessages.h"
#include "projects/FavouriteSet.h"
#include "protocol/ProjectChoice.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPoint;

namespace Ui {
class ProjectListPage;
}

namespace orvane {

struct ProjectRow;
template <typename Row> class RowTableModel;
using ProjectModel = RowTableModel<ProjectRow>;

class ProjectListPage final : public MainPage {
    Q_OBJECT
public:
    ProjectListPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~ProjectListPage() override;

    // The receive tab's project search ("搜索项目", Enter in 项目关键词): with a keyword the
    // catalogue is searched for it too; the project box is rebuilt from the rows, and again when
    // that search ends.
    void rebuildChoices(const QString& keyword);

signals:
    // "添加新项目" (the button 按钮10 or the menu entry): the project submission window opens.
    void addProjectRequested();
    // The receive tab's project box is to show these items.
    void choicesRebuilt(const orvane::ChoiceItems& choices);
    // A favourite could not be changed: the receive tab's project box reloads its choices.
    void favouriteChoicesStale();

private:
    void search();
    void startCatalogue(const std::string& keyword, bool showLoading);
    void showFavouritesClicked(bool checked);
    void changeChecked(bool add);
    void changeSelected(bool add);
    void showMenu(const QPoint& position);
    void checkAll();
    void invertChecks();
    void refresh();
    void rebuildChoicesFromRows();
    // Column 4 of every row that shows the project.
    void markFavourite(const std::string& id, bool favourite);
    QList<QWidget*> controls() const;

    QString choiceKeyword_; // the keyword of the receive tab's last project search
    std::unique_ptr<Ui::ProjectListPage> ui_;
    ProjectModel* projects_; // the rows of 超级列表框2, owned by the list
    std::shared_ptr<FavouriteSet> favourites_ = std::make_shared<FavouriteSet>(); // shared with the workers
    QMenu* menu_;          // "项目列表", owned by the list
    QAction* addEntry_;    // "收藏此项目"
    QAction* removeEntry_; // "取消收藏此项目"
    PageMessages messages_;
    // Last: their workers end before the rest goes.
    BackgroundTask catalogue_{this, context_};
    BackgroundTask favouritesListing_{this, context_};
    BackgroundTask addChecked_{this, context_};
    BackgroundTask removeChecked_{this, context_};
    BackgroundTask changeSelected_{this, context_};
};

} // namespace orvane
