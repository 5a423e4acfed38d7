#pragma once
// 编辑框7: a single-line editor laid over one cell of a list on a double click. Enter or leaving
// the editor hides it and hands the text over for that cell.
#include <QLineEdit>
#include <QPersistentModelIndex>

class QAbstractItemView;

namespace orvane {

class CellEditor final : public QLineEdit {
    Q_OBJECT
public:
    // Lives on the view's viewport, hidden until open().
    explicit CellEditor(QAbstractItemView& view);

    // Covers the cell with the editor, focused and holding the cell's text.
    void open(const QModelIndex& cell);

signals:
    // The edited text for the cell; the cell is still in the view when this is emitted.
    void edited(const QModelIndex& cell, const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void finish();

    QAbstractItemView& view_;
    QPersistentModelIndex cell_;
};

} // namespace orvane
