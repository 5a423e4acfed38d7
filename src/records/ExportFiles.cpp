#include "records/ExportFiles.h"

#include <fstream>
#include <system_error>

namespace orvane {

bool writeExportFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            return false;
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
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
