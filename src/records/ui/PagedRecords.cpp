#include "records/ui/PagedRecords.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/SendableText.h"

namespace orvane {

namespace {

// A label after the widget, in the row of the layout that holds it.
QLabel* labelAfter(QWidget& widget, const QString& objectName)
{
    auto* label = new QLabel(widget.parentWidget());
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    for (QBoxLayout* row : widget.parentWidget()->findChildren<QBoxLayout*>()) {
        if (const int at = row->indexOf(&widget); at >= 0) {
            row->insertWidget(at + 1, label);
            return label;
        }
    }
    if (QLayout* layout = widget.parentWidget()->layout()) {
        layout->addWidget(label);
    }
    return label;
}

} // namespace

RecordDate recordDate(const QDateEdit& box)
{
    const QDate date = box.date();
    return {date.year(), date.month(), date.day()};
}

PagedRecords::PagedRecords(QWidget& page, AppContext& context, PageMessages messages, RecordKind kind,
                           ListColumns columns, PagedControls controls, ReadFilters readFilters)
    : context_(context), messages_(std::move(messages)), kind_(kind), controls_(controls),
      readFilters_(std::move(readFilters)), model_(showRecordList(*controls.list, columns)),
      pageLabel_(labelAfter(*controls.next, controls.pageBox->objectName() + QStringLiteral("_显示"))),
      task_(&page, context)
{
    controls_.pageBox->setText(QStringLiteral("1"));
    controls_.pageBox->setVisible(false);
    showPage(false);
    QObject::connect(controls_.pageBox, &QLineEdit::textChanged, &page, [this] { showPage(isQuerying()); });
    QObject::connect(controls_.query, &QAbstractButton::clicked, &page, [this] { query(); });
    QObject::connect(controls_.previous, &QAbstractButton::clicked, &page, [this] { previous(); });
    QObject::connect(controls_.next, &QAbstractButton::clicked, &page, [this] { next(); });
}

void PagedRecords::query()
{
    if (const FormCheck unsendable = unsendableBox({controls_.typed})) {
        messages_.show(*unsendable);
        return;
    }
    RecordFilters filters = readFilters_();
    filters.page = toGbk(controls_.pageBox->text());
    const bool started = task_.start(
        [this, kind = kind_, filters](TaskRun& run) {
            const PlatformClient& client = run.client();
            const std::optional<std::string> answer = requestRecordsAnswered(client, kind, filters);
            PagedOutcome outcome = pagedOutcome(kind, answer, filters.page, filters.from);
            run.post([this, outcome = std::move(outcome), hold = run.hold()] { apply(outcome, hold); });
        },
        {{controls_.query}});
    if (!started) {
        return;
    }
    if (kind_ == RecordKind::Rebates) {
        model_->replaceRows({}); // the rebate list empties as its query starts
    }
    showPage(true);
}

void PagedRecords::showPage(bool querying)
{
    QString text = QStringLiteral("第 %1 页").arg(controls_.pageBox->text());
    if (querying) {
        text += QStringLiteral("  查询中…");
    }
    pageLabel_->setText(text);
    if (querying) {
        controls_.list->viewport()->setCursor(Qt::BusyCursor);
    } else {
        controls_.list->viewport()->unsetCursor();
    }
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
    showPage(false); // the query has answered
    if (outcome.message) {
        messages_.show(*outcome.message, std::move(hold));
    }
}

void PagedRecords::step(const PageStep& step)
{
    // The page moves only when the query can run; a click during a query changes nothing.
    if (isQuerying()) {
        return;
    }
    if (step.refusal) {
        messages_.show(*step.refusal);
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
