#include "projects/ui/ProjectListPage.h"

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/MessageService.h"
#include "gui/PageHost.h"
#include "gui/PageMessages.h"
#include "projects/ProjectChoices.h"
#include "projects/ProjectRequests.h"

#include "ui_ProjectListPage.h"

#include <QHeaderView>
#include <QMenu>

#include <array>
#include <utility>

namespace orvane {

namespace {

enum Column {
    IdColumn,
    NameColumn,
    PriceColumn,
    TypeColumn,
    FavouriteColumn,
    DescriptionColumn,
    ColumnCount
};

struct ListColumn {
    const char* header;
    int width; // 0 hides the column
};

constexpr std::array<ListColumn, ColumnCount> kColumns{{
    {"项目ID", 100},
    {"项目名称", 380},
    {"单价", 100},
    {"类型", 100},
    {"收藏", 100},
    {"说明", 0},
}};

QString favouriteMark(bool favourite)
{
    return fromGbk(favourite ? kFavouriteYes : kFavouriteNo);
}

} // namespace

ProjectListPage::ProjectListPage(AppContext& context, PageHost& host, QWidget* parent)
    : MainPage(context, host, parent), ui_(std::make_unique<Ui::ProjectListPage>())
{
    ui_->setupUi(this);
    QTableWidget* list = ui_->超级列表框2;
    list->setColumnCount(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column) {
        const ListColumn& spec = kColumns[static_cast<std::size_t>(column)];
        list->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromUtf8(spec.header)));
        list->setColumnWidth(column, spec.width);
        list->setColumnHidden(column, spec.width == 0);
    }
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();

    menu_ = new QMenu(QStringLiteral("项目列表"), list);
    menu_->setObjectName(QStringLiteral("项目列表"));
    menu_->addAction(QStringLiteral("全选"), this, &ProjectListPage::checkAll);
    menu_->addAction(QStringLiteral("反选"), this, &ProjectListPage::invertChecks);
    addEntry_ = menu_->addAction(QStringLiteral("收藏此项目"), this, [this] { changeSelected(true); });
    removeEntry_ =
        menu_->addAction(QStringLiteral("取消收藏此项目"), this, [this] { changeSelected(false); });
    menu_->addAction(QStringLiteral("刷新"), this, &ProjectListPage::refresh);
    menu_->addAction(QStringLiteral("添加新项目"), this, &ProjectListPage::addProjectRequested);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &ProjectListPage::showMenu);

    connect(ui_->按钮11, &QPushButton::clicked, this, &ProjectListPage::search);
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

std::vector<ProjectRow> ProjectListPage::rows() const
{
    const QTableWidget* list = ui_->超级列表框2;
    std::vector<ProjectRow> rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        const auto cell = [&](int column) {
            return toGbk(list->item(row, column)->text());
        };
        rows.push_back({cell(IdColumn), cell(NameColumn), cell(PriceColumn), cell(TypeColumn),
                        cell(FavouriteColumn), cell(DescriptionColumn)});
    }
    return rows;
}

void ProjectListPage::showRows(const std::vector<ProjectRow>& rows)
{
    QTableWidget* list = ui_->超级列表框2;
    list->setRowCount(0);
    list->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < list->rowCount(); ++row) {
        const ProjectRow& project = rows[static_cast<std::size_t>(row)];
        const std::array<const std::string*, ColumnCount> cells = {
            &project.id,   &project.name,      &project.unitPrice,
            &project.type, &project.favourite, &project.description,
        };
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(fromGbk(*cells[static_cast<std::size_t>(column)]));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (column == IdColumn) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            list->setItem(row, column, item);
        }
    }
}

void ProjectListPage::search()
{
    const std::string keyword = toGbk(ui_->编辑框5->text());
    if (keyword.empty()) {
        context_.messages.say(this, fromGbk(emptyKeywordMessage()));
        return;
    }
    startCatalogue(keyword, true);
}

void ProjectListPage::startCatalogue(const std::string& keyword, bool showLoading)
{
    catalogue_.start(
        [this, client = context_.client(), keyword](TaskRun& run) {
            std::vector<ProjectRow> rows = searchCatalogue(client, keyword, favourites_);
            // The rebuild runs while this command still counts as running, so the search it may
            // start for the receive tab's keyword is not started a second time.
            run.post([this, rows = std::move(rows)] {
                showRows(rows);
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
        [this, client = context_.client(), keyword](TaskRun& run) {
            std::vector<ProjectRow> rows = listFavourites(client, keyword, favourites_);
            run.post([this, rows = std::move(rows)] { showRows(rows); });
        },
        {controls()});
}

void ProjectListPage::markFavourite(int row, const std::string& id, bool favourite)
{
    QTableWidget* list = ui_->超级列表框2;
    // The list may have been refilled meanwhile.
    if (row < list->rowCount() && toGbk(list->item(row, IdColumn)->text()) == id) {
        list->item(row, FavouriteColumn)->setText(favouriteMark(favourite));
    }
}

void ProjectListPage::changeChecked(bool add)
{
    BackgroundTask& task = add ? addChecked_ : removeChecked_;
    std::vector<std::pair<int, std::string>> checked;
    const QTableWidget* list = ui_->超级列表框2;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->item(row, IdColumn)->checkState() == Qt::Checked) {
            checked.emplace_back(row, toGbk(list->item(row, IdColumn)->text()));
        }
    }
    task.start(
        [this, client = context_.client(), checked, add](TaskRun& run) {
            for (const auto& [row, id] : checked) {
                // Failures are not shown: the row keeps its mark.
                if (changeFavourite(client, favourites_, id, add).ok) {
                    run.post([this, row = row, id = id, add] { markFavourite(row, id, add); });
                }
            }
        },
        {controls()});
}

int ProjectListPage::selectedRow() const
{
    const QModelIndexList selected = ui_->超级列表框2->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void ProjectListPage::changeSelected(bool add)
{
    const int row = selectedRow();
    if (row < 0 || ui_->超级列表框2->item(row, NameColumn)->text().isEmpty()) {
        return;
    }
    const std::string id = toGbk(ui_->超级列表框2->item(row, IdColumn)->text());
    changeSelected_.start([this, client = context_.client(), row, id, add](TaskRun& run) {
        const FavouriteOutcome outcome = changeFavourite(client, favourites_, id, add);
        run.post([this, outcome, row, id, add, hold = run.hold()] {
            if (outcome.ok) {
                markFavourite(row, id, add);
                return;
            }
            PageMessages(context_.messages, this).say(fromGbk(outcome.failure), hold);
            emit favouriteChoicesStale();
        });
    });
}

void ProjectListPage::showMenu(const QPoint& position)
{
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    const ProjectMenu menu = projectMenuFor(rows()[static_cast<std::size_t>(row)]);
    if (!menu.shown) {
        return;
    }
    addEntry_->setVisible(menu.addVisible);
    removeEntry_->setVisible(menu.removeVisible);
    // The position is the viewport's, as for every scroll area.
    menu_->popup(ui_->超级列表框2->viewport()->mapToGlobal(position));
}

void ProjectListPage::checkAll()
{
    QTableWidget* list = ui_->超级列表框2;
    for (int row = 0; row < list->rowCount(); ++row) {
        list->item(row, IdColumn)->setCheckState(Qt::Checked);
    }
}

void ProjectListPage::invertChecks()
{
    QTableWidget* list = ui_->超级列表框2;
    for (int row = 0; row < list->rowCount(); ++row) {
        QTableWidgetItem* item = list->item(row, IdColumn);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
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
    emit choicesRebuilt(orvane::rebuildChoices(rows(), toGbk(choiceKeyword_)));
}

} // namespace orvane
