#pragma once
// The query and paging of one record view: its query button starts one background command that
// sends the view's request for the page in the hidden page box and applies the answer to the
// list, the page box and the labels "<上一页" / "下一页>". Beside those a label shows the current
// page ("第 P 页"), and "查询中…" while a query runs. The view's page owns this object as its last
// member.
#include <QString>

#include "gui/BackgroundTask.h"
#include "gui/PageMessages.h"
#include "records/PagedList.h"
#include "records/RecordRequests.h"
#include "records/ui/RecordColumns.h"

#include <functional>

class QAbstractButton;
class QLabel;
class QDate;
class QDateEdit;
class QLineEdit;
class QTableView;
class QWidget;

namespace orvane {

class AppContext;

struct PagedControls {
    QTableView* list;
    QLineEdit* pageBox; // hidden
    QAbstractButton* previous;
    QAbstractButton* next;
    QAbstractButton* query;
    QWidget* typed = nullptr; // a box whose typed text the query sends, checked before it goes
};

class PagedRecords {
public:
    // The view's filters as its controls hold them now (the page is taken from the page box).
    using ReadFilters = std::function<RecordFilters()>;

    // messages: the page's own.
    PagedRecords(QWidget& page, AppContext& context, PageMessages messages, RecordKind kind,
                 ListColumns columns, PagedControls controls, ReadFilters readFilters);

    RecordModel& model() { return *model_; }
    const RecordModel& model() const { return *model_; }
    bool isQuerying() const { return task_.isRunning(); }

    // A click on the query button; ignored while the view's query runs.
    void query();
    void previous();
    void next();
    // A filter changed: the page box goes back to "1", without a query.
    void resetPage();

private:
    void apply(const PagedOutcome& outcome, TaskHold hold);
    void step(const PageStep& step);
    void showPage(bool querying);

    AppContext& context_;
    PageMessages messages_;
    RecordKind kind_;
    PagedControls controls_;
    ReadFilters readFilters_;
    RecordModel* model_; // owned by the list
    QLabel* pageLabel_;  // "第 P 页", beside the paging labels
    BackgroundTask task_;
};

// The day a date box shows.
RecordDate recordDate(const QDateEdit& box);

} // namespace orvane
