#include "receive/ui/CellEditor.h"

#include <QAbstractItemView>

namespace orvane {

CellEditor::CellEditor(QAbstractItemView& view) : QLineEdit(view.viewport()), view_(view)
{
    setObjectName(QStringLiteral("编辑框7"));
    hide();
    // Return (and Enter) ends the edit, and so does the loss of the focus, below.
    connect(this, &QLineEdit::returnPressed, this, &CellEditor::finish);
}

void CellEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    finish();
}

void CellEditor::open(const QModelIndex& cell)
{
    if (!cell.isValid()) {
        return;
    }
    cell_ = cell;
    setGeometry(view_.visualRect(cell));
    setText(cell.data().toString());
    show();
    raise();
    setFocus(Qt::MouseFocusReason);
}

void CellEditor::finish()
{
    // Hiding moves the focus away, which ends the edit a second time.
    if (isHidden()) {
        return;
    }
    hide();
    const QModelIndex cell = cell_;
    cell_ = QPersistentModelIndex();
    if (cell.isValid()) {
        emit edited(cell, text());
    }
}

} // namespace orvane
