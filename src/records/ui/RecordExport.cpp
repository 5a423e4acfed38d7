#include "records/ui/RecordExport.h"

#include "gui/AppContext.h"
#include "gui/PageMessages.h"
#include "records/ExportFiles.h"

namespace orvane {

QString chooseExportFile(AppContext& context, QWidget* parent)
{
    return context.files().saveFileName(parent, QStringLiteral("请选择数据存放位置"),
                                        QStringLiteral("*.txt (*.txt)"));
}

std::filesystem::path exportPath(const QString& fileName)
{
    const QByteArray bytes = fileName.toUtf8();
    return std::filesystem::path(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void exportShownRows(AppContext& context, QWidget* parent, const PageMessages& messages,
                     const std::vector<RecordRow>& rows, const std::vector<std::size_t>& columns)
{
    const QString chosen = chooseExportFile(context, parent);
    if (chosen.isEmpty()) {
        return;
    }
    const std::filesystem::path path = exportPath(chosen);
    if (!writeExportFile(path, listExportText(rows, columns))) {
        messages.titled(QStringLiteral("提示")).inform(QStringLiteral("本页数据导出失败！"));
        return;
    }
    context.desktop().openFile(path);
}

} // namespace orvane
