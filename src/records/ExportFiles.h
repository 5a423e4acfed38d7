#pragma once
// Writing the export files: bytes (GBK text) to a path, replacing an earlier file; and the text of
// a list page exported to a file the user chose.
#include "records/RecordRows.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Writes the whole text (a temporary file beside it, renamed over it: an earlier file stays whole
// when the write fails), creating missing folders on the way (0700); false when any step failed.
bool writeExportFile(const std::filesystem::path& path, std::string_view bytes);

// One line per row, the chosen columns separated by tabs, each line ending CR LF. Empty columns:
// every column of the row.
std::string listExportText(const std::vector<RecordRow>& rows, const std::vector<std::size_t>& columns = {});

} // namespace orvane
