#pragma once
// Page 4 "短信记录": the SMS records of the account's numbers by dates and phone number, page by
// page; the menu "短信记录导出" of its list exports the page shown or every record, on a worker
// that shows its progress and can be cancelled.
#include "gui/BackgroundTask.h"
#include "gui/MainPage.h"
#include "gui/PageMessages.h"
#include "records/RecordRequests.h"
#include "records/SmsExport.h"

#include <filesystem>
#include <memory>

class QMenu;
class QPoint;

namespace Ui {
class SmsRecordsPage;
}

namespace orvane {

class PagedRecords;

class SmsRecordsPage final : public MainPage {
    Q_OBJECT
public:
    static constexpr int kProjectNameColumn = 1;
    static constexpr int kPhoneColumn = 2;
    static constexpr int kMessageColumn = 5;

    SmsRecordsPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);
    ~SmsRecordsPage() override;

    // "导出全部短信记录" and "导出全部短信记录仅要手机号": asks for the file, then runs; ignored
    // while an export runs.
    void exportAll(SmsExportContent content);
    void cancelExport();
    bool isExporting() const { return export_.isRunning(); }

signals:
    // "纠正验证码…" on the selected record: its number, project name and SMS.
    void codeCorrectionRequested(const QString& phone, const QString& projectName, const QString& sms);

private:
    RecordFilters filters() const;
    void showMenu(const QPoint& position);
    void showProgress(int pages, int rows);
    void exportEnded(const SmsExportResult& result, bool written, const std::filesystem::path& path,
                     TaskHold hold);

    std::unique_ptr<Ui::SmsRecordsPage> ui_;
    PageMessages messages_;
    void requestCorrection();

    QMenu* menu_; // "短信记录导出", owned by the list
    // Last: their workers end first.
    std::unique_ptr<PagedRecords> records_;
    BackgroundTask export_{this, context_};
};

} // namespace orvane
