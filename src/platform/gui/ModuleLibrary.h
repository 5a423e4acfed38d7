#pragma once
// The client's optional modules (liborvane-sound, liborvane-charts), loaded when first needed so
// that the libraries behind them cost nothing at start-up.
#include <QLibrary>

namespace orvane {

// Loads the module called name ("orvane-sound") into library: beside the executable in the build
// tree, from the library folder of an installed client. False when it is in neither.
bool loadModule(QLibrary& library, const char* name);

} // namespace orvane
