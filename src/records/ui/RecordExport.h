#pragma once
// Exports a list page's rows to a file the user chooses (GBK, one row a line, columns separated
// by tabs), then hands the file to the desktop; a file that cannot be written is reported.
#include <QString>

#include "records/RecordRows.h"

#include <filesystem>
#include <vector>

class QWidget;

namespace orvane {

class AppContext;
class PageMessages;

// The save-file dialog of the exports; empty when cancelled.
QString chooseExportFile(AppContext& context, QWidget* parent);

// columns empty: every column. messages: the page's own, which tell of a failed write.
void exportShownRows(AppContext& context, QWidget* parent, const PageMessages& messages,
                     const std::vector<RecordRow>& rows, const std::vector<std::size_t>& columns = {});

// A file name of the dialog as the file system takes it (UTF-8 bytes on Linux).
std::filesystem::path exportPath(const QString& fileName);

} // namespace orvane
