#include "records/ui/RecordColumns.h"

#include <QTableView>

namespace orvane {

RecordModel* showRecordList(QTableView& view, ListColumns columns)
{
    auto* model = new RecordModel(
        columns,
        [](const RecordRow& row, int column) {
            const auto index = static_cast<std::size_t>(column);
            return index < row.cells.size() ? row.cells[index] : std::string();
        },
        &view);
    model->showIn(view);
    return model;
}

} // namespace orvane
