#pragma once
// What the client sets on its QApplication before the first window: its name, Qt's own Chinese
// translations, so standard buttons and dialogs speak the client's language, and the placement
// of secondary windows over their parents.
class QApplication;

namespace orvane {

void setUpApplication(QApplication& app);

} // namespace orvane
