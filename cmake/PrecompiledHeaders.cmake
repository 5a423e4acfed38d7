# Precompiled headers: the Qt, GoogleTest, cpp-httplib and standard headers that nearly every file
# of a target includes are parsed once per target instead of once per file. Test programs of one
# kind share one precompiled header (REUSE_FROM), since their compile options are the same.
option(ORVANE_PCH "Precompile the headers most files include" ON)

set(ORVANE_PCH_STD
  <algorithm> <chrono> <cstdint> <filesystem> <functional> <map> <memory> <mutex> <optional>
  <string> <string_view> <utility> <vector>)
set(ORVANE_PCH_QT
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHeaderView> <QLabel> <QLineEdit>
  <QMenu> <QObject> <QPointer> <QPushButton> <QString> <QTableView> <QTimer> <QWidget>)
set(ORVANE_PCH_GTEST <gtest/gtest.h>)
set(ORVANE_PCH_QTEST <QSignalSpy> <QTest>)

# orvane_precompile(target header...): the target's own precompiled header.
function(orvane_precompile target)
  if(ORVANE_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# orvane_share_precompiled(target kind header...): the first target of a kind builds the header,
# the others reuse it.
function(orvane_share_precompiled target kind)
  if(NOT ORVANE_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY ORVANE_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY ORVANE_PCH_OWNER_${kind} ${target})
  endif()
endfunction()

# ccache caches the files that use a precompiled header only when the preprocessed text names it
# (-fpch-preprocess) and its sloppiness allows it (scripts/test.sh sets CCACHE_SLOPPINESS).
if(ORVANE_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endif()
