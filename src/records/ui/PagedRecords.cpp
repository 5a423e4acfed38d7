#include "records/ui/PagedRecords.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"

namespace orvane {

RecordDate recordDate(const QDateEdit& box)
{
    const QDate date = box.date();
    return {date.year(), date.month(), date.day()};
}

PagedRecords::PagedRecords(QWidget& page, AppContext& context, RecordKind kind, ListColumns columns,
                           PagedControls controls, ReadFilters readFilters)
    : page_(page), context_(context), kind_(kind), controls_(controls), readFilters_(std::move(readFilters)),
      model_(showRecordList(*controls.list, columns)), task_(&page)
{
    controls_.pageBox->setText(QStringLiteral("1"));
    controls_.pageBox->setVisible(false);
    QObject::connect(controls_.query, &QAbstractButton::clicked, &page, [this] { query(); });
    QObject::connect(controls_.previous, &QAbstractButton::clicked, &page, [this] { previous(); });
    QObject::connect(controls_.next, &QAbstractButton::clicked, &page, [this] { next(); });
}

void PagedRecords::query()
{
    RecordFilters filters = readFilters_();
    filters.page = toGbk(controls_.pageBox->text());
    task_.start(
        [this, client = context_.client(), kind = kind_, filters](TaskRun& run) {
            const std::string answer = requestRecords(client.withStop(run.stopToken()), kind, filters);
            PagedOutcome outcome = pagedOutcome(kind, answer, filters.page, filters.from);
            run.post([this, outcome = std::move(outcome), hold = run.hold()] { apply(outcome, hold); });
        },
        {{controls_.query}});
}

void PagedRecords::apply(const PagedOutcome& outcome, TaskHold hold)
{
    if (outcome.replaceRows) {
        model_->replaceRows(outcome.rows);
    }
    controls_.pageBox->setText(fromGbk(outcome.pageText));
    if (outcome.previousEnabled) {
        controls_.previous->setEnabled(*outcome.previousEnabled);
    }
    if (outcome.nextEnabled) {
        controls_.next->setEnabled(*outcome.nextEnabled);
    }
    if (!outcome.message.empty()) {
        PageMessages(context_.messages, &page_).say(fromGbk(outcome.message), std::move(hold));
    }
}

void PagedRecords::step(const PageStep& step)
{
    // The page moves only when the query can run; a click during a query changes nothing.
    if (isQuerying()) {
        return;
    }
    if (!step.message.empty()) {
        PageMessages(context_.messages, &page_).say(fromGbk(step.message));
        return;
    }
    controls_.pageBox->setText(fromGbk(step.pageText));
    if (step.runQuery) {
        query();
    }
}

void PagedRecords::previous()
{
    step(previousPage(toGbk(controls_.pageBox->text())));
}

void PagedRecords::next()
{
    step(nextPage(toGbk(controls_.pageBox->text())));
}

void PagedRecords::resetPage()
{
    controls_.pageBox->setText(QStringLiteral("1"));
}

} // namespace orvane
