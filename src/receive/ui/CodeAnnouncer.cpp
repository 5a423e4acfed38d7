#include "receive/ui/CodeAnnouncer.h"

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "platform/gui/Notifier.h"
#include "receive/CodeNotice.h"

namespace orvane {

CodeAnnouncer::CodeAnnouncer(AppContext& context, QWidget& page, const ReceiveList& list)
    : context_(context), page_(&page), list_(list)
{
}

void CodeAnnouncer::nameProject(const std::string& projectId, const std::string& name)
{
    if (!projectId.empty() && !name.empty()) {
        projectNames_[projectId] = name;
    }
}

void CodeAnnouncer::codeArrived(RowId id)
{
    if (context_.notifier() == nullptr || !context_.settings().ownOptions().notifyCodes || page_ == nullptr ||
        page_->window()->isActiveWindow()) {
        return;
    }
    const std::optional<ReceiveRow> row = list_.row(id);
    if (!row) {
        return;
    }
    const auto name = projectNames_.find(row->projectId);
    const CodeNotice notice = codeNotice(name == projectNames_.end() ? std::string() : name->second,
                                         row->projectId, row->phone, row->code);
    context_.notifier()->notify(fromGbk(notice.title), fromGbk(notice.body),
                                [window = QPointer<QWidget>(page_->window())] {
                                    if (window) {
                                        window->showNormal();
                                        window->raise();
                                        window->activateWindow();
                                    }
                                });
}

} // namespace orvane
