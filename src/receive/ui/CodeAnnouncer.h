#pragma once
// Announces a code that arrived while the client's window is not the active one: a desktop
// notification with the project, the number's last digits and the code, which brings the window
// back when clicked. The option "验证码到达时桌面通知" of the settings page turns it off.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "receive/ReceiveList.h"

#include <map>
#include <string>

namespace orvane {

class AppContext;

class CodeAnnouncer final : public QObject {
    Q_OBJECT
public:
    // page: a widget of the window whose activity decides.
    CodeAnnouncer(AppContext& context, QWidget& page, const ReceiveList& list);

    // The name to show for a project id (learned when numbers are obtained for it).
    void nameProject(const std::string& projectId, const std::string& name);

    // A row has turned "成功": announce it unless the window is active, the option is off or the
    // row has gone.
    void codeArrived(RowId row);

private:
    AppContext& context_;
    QPointer<QWidget> page_;
    const ReceiveList& list_;
    std::map<std::string, std::string> projectNames_; // id -> name, GBK
};

} // namespace orvane
