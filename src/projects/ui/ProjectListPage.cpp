#include "projects/ui/ProjectListPage.h"

#include <QMenu>

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageHost.h"
#include "gui/PageMessages.h"
#include "gui/RowTableModel.h"
#include "gui/SendableText.h"
#include "projects/ProjectChoices.h"
#include "projects/ProjectRequests.h"
#include "protocol/UserMessage.h"

#include "ui_ProjectListPage.h"

#include <array>
#include <utility>

namespace orvane {

namespace {

constexpr std::size_t kProjectColumnCount = 6;

constexpr std::array<ListColumn, kProjectColumnCount> kProjectColumns{{
    {"项目ID", 100, ListColumn::CheckBox},
    {"项目名称", 380},
    {"单价", 100},
    {"类型", 100},
    {"收藏", 100},
    {"说明", 0},
}};

// The member each column shows.
constexpr std::array<std::string ProjectRow::*, kProjectColumnCount> kProjectFields{
    &ProjectRow::id,   &ProjectRow::name,      &ProjectRow::unitPrice,
    &ProjectRow::type, &ProjectRow::favourite, &ProjectRow::description,
};

} // namespace

ProjectListPage::ProjectListPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::ProjectListPage>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    QTableView* list = ui_->超级列表框2;
    projects_ = new ProjectModel(
        kProjectColumns,
        [](const ProjectRow& row, int column) {
            return row.*kProjectFields[static_cast<std::size_t>(column)];
        },
        list);
    projects_->showIn(*list);

    menu_ = new QMenu(QStringLiteral("项目列表"), list);
    menu_->setObjectName(QStringLiteral("项目列表"));
    menu_->addAction(QStringLiteral("全选"), projects_, &ProjectModel::checkAll);
    menu_->addAction(QStringLiteral("反选"), projects_, &ProjectModel::invertChecks);
    addEntry_ = menu_->addAction(QStringLiteral("收藏此项目"), this, [this] { changeSelected(true); });
    removeEntry_ =
        menu_->addAction(QStringLiteral("取消收藏此项目"), this, [this] { changeSelected(false); });
    menu_->addAction(QStringLiteral("刷新"), this, &ProjectListPage::refresh);
    menu_->addAction(QStringLiteral("添加新项目"), this, &ProjectListPage::addProjectRequested);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &ProjectListPage::showMenu);

    connect(ui_->按钮11, &QPushButton::clicked, this, &ProjectListPage::search);
    connect(ui_->编辑框5, &QLineEdit::returnPressed, this, &ProjectListPage::search);
    connect(ui_->选择框1, &QCheckBox::clicked, this, &ProjectListPage::showFavouritesClicked);
    connect(ui_->按钮8, &QPushButton::clicked, this, [this] { changeChecked(true); });
    connect(ui_->按钮9, &QPushButton::clicked, this, [this] { changeChecked(false); });
    connect(ui_->按钮10, &QPushButton::clicked, this, &ProjectListPage::addProjectRequested);
}

ProjectListPage::~ProjectListPage() = default;

QList<QWidget*> ProjectListPage::controls() const
{
    return {ui_->按钮8, ui_->按钮9, ui_->按钮11, ui_->选择框1};
}

void ProjectListPage::search()
{
    if (const FormCheck unsendable = unsendableBox({ui_->编辑框5})) {
        messages_.show(*unsendable);
        return;
    }
    const std::string keyword = toGbk(ui_->编辑框5->text());
    if (keyword.empty()) {
        messages_.say(fromGbk(emptyKeywordMessage()));
        return;
    }
    startCatalogue(keyword, true);
}

void ProjectListPage::startCatalogue(const std::string& keyword, bool showLoading)
{
    catalogue_.start(
        [this, favourites = favourites_, keyword](TaskRun& run) {
            const PlatformClient& client = run.client();
            OutcomeWith<std::vector<ProjectRow>> found = searchCatalogue(client, keyword, *favourites);
            if (!found.succeeded()) {
                // The list and the project box keep what they show.
                run.post(
                    [this, message = *found.message, hold = run.hold()] { messages_.show(message, hold); });
                return;
            }
            // The rebuild runs while this command still counts as running, so the search it may
            // start for the receive tab's keyword is not started a second time.
            run.post([this, rows = std::move(*found.value)] {
                projects_->replaceRows(rows);
                rebuildChoicesFromRows();
            });
        },
        {controls(), showLoading ? &host_ : nullptr});
}

void ProjectListPage::showFavouritesClicked(bool checked)
{
    for (QWidget* control : controls()) {
        control->setEnabled(false);
    }
    // A running catalogue search enables the controls again when it ends.
    if (catalogue_.isRunning()) {
        return;
    }
    const std::string keyword = toGbk(ui_->编辑框5->text());
    if (!checked) {
        startCatalogue(keyword, false);
        return;
    }
    favouritesListing_.start(
        [this, favourites = favourites_, keyword](TaskRun& run) {
            const PlatformClient& client = run.client();
            std::vector<ProjectRow> rows = listFavourites(client, keyword, *favourites);
            run.post([this, rows = std::move(rows)] { projects_->replaceRows(rows); });
        },
        {controls()});
}

void ProjectListPage::markFavourite(const std::string& id, bool favourite)
{
    // Found by its id: the list may have been refilled meanwhile.
    projects_->updateWhere(
        [&](const ProjectRow& row) { return row.id == id; },
        [&](ProjectRow& row) { row.favourite = std::string(favourite ? kFavouriteYes : kFavouriteNo); });
}

void ProjectListPage::changeChecked(bool add)
{
    BackgroundTask& task = add ? addChecked_ : removeChecked_;
    std::vector<std::string> checked;
    for (const ProjectRow& row : projects_->checkedRows()) {
        checked.push_back(row.id);
    }
    // Nothing ticked: the selected row is meant.
    if (const ProjectRow* selected = projects_->selectedRow(*ui_->超级列表框2);
        checked.empty() && selected != nullptr && !selected->id.empty()) {
        checked.push_back(selected->id);
    }
    task.start(
        [this, favourites = favourites_, checked, add](TaskRun& run) {
            const PlatformClient& client = run.client();
            for (const std::string& id : checked) {
                // Failures are not shown: the row keeps its mark.
                if (changeFavourite(client, *favourites, id, add).succeeded()) {
                    run.post([this, id, add] { markFavourite(id, add); });
                }
            }
        },
        {controls()});
}

void ProjectListPage::changeSelected(bool add)
{
    const ProjectRow* project = projects_->selectedRow(*ui_->超级列表框2);
    if (project == nullptr || project->name.empty()) {
        return;
    }
    changeSelected_.start([this, favourites = favourites_, id = project->id, add](TaskRun& run) {
        const PlatformClient& client = run.client();
        const Outcome outcome = changeFavourite(client, *favourites, id, add);
        run.post([this, outcome, id, add, hold = run.hold()] {
            if (outcome.succeeded()) {
                markFavourite(id, add);
                return;
            }
            messages_.show(*outcome.message, hold);
            emit favouriteChoicesStale();
        });
    });
}

void ProjectListPage::showMenu(const QPoint& position)
{
    QTableView* list = ui_->超级列表框2;
    // Only over a row; the position is the viewport's, as for every scroll area.
    const ProjectRow* project = projects_->selectedRow(*ui_->超级列表框2);
    if (!list->indexAt(position).isValid() || project == nullptr) {
        return;
    }
    const ProjectMenu menu = projectMenuFor(*project);
    if (!menu.shown) {
        return;
    }
    addEntry_->setVisible(menu.addVisible);
    removeEntry_->setVisible(menu.removeVisible);
    menu_->popup(list->viewport()->mapToGlobal(position));
}

void ProjectListPage::refresh()
{
    ui_->编辑框5->clear();
    search();
}

void ProjectListPage::rebuildChoices(const QString& keyword)
{
    choiceKeyword_ = keyword;
    if (!keyword.isEmpty()) {
        ui_->编辑框5->setText(keyword);
        search();
    }
    rebuildChoicesFromRows();
}

void ProjectListPage::rebuildChoicesFromRows()
{
    // Without the receive tab's keyword the box shows every favourite, not only those the list
    // happens to hold after a search: the receive tab reloads them.
    if (choiceKeyword_.isEmpty()) {
        emit favouriteChoicesStale();
        return;
    }
    emit choicesRebuilt(orvane::rebuildChoices(projects_->rows(), toGbk(choiceKeyword_)));
}

} // namespace orvane
