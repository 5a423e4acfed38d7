#include "records/ExportFiles.h"

#include "files/OwnFiles.h"

namespace orvane {

bool writeExportFile(const std::filesystem::path& path, std::string_view bytes)
{
    return (!path.has_parent_path() || createOwnFolders(path.parent_path())) && writeFileWhole(path, bytes);
}

std::string listExportText(const std::vector<RecordRow>& rows, const std::vector<std::size_t>& columns)
{
    std::string text;
    for (const RecordRow& row : rows) {
        std::string line;
        const std::size_t count = columns.empty() ? row.cells.size() : columns.size();
        for (std::size_t index = 0; index < count; ++index) {
            const std::size_t column = columns.empty() ? index : columns[index];
            if (index > 0) {
                line += '\t';
            }
            if (column < row.cells.size()) {
                line += row.cells[column];
            }
        }
        text += line + "\r\n";
    }
    return text;
}

} // namespace orvane
