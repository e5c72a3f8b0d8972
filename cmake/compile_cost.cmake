# What keeps the build cheap without changing what it makes.
#
# Precompiled headers: the system and library headers that most sources of a target
# include, parsed once per target instead of once per source. Only headers from outside
# the project go in, so a change to our own headers rebuilds no more than before.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them (each source must still
# include what it uses).
set(TL_PCH_STD
  <algorithm> <array> <cmath> <cstdint> <cstdlib> <cstring> <functional> <memory>
  <optional> <string> <utility> <vector>)
set(TL_PCH_QT_CORE <QImage> <QString>)
set(TL_PCH_QT_GUI ${TL_PCH_QT_CORE} <QPainter>)
set(TL_PCH_QT_WIDGETS
  <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QCheckBox> <QRadioButton>
  <QLineEdit> <QComboBox> <QAction> <QMenu> <QTimer> <QMouseEvent> <QKeyEvent>)
set(TL_PCH_TEST <gtest/gtest.h> <filesystem> <fstream> <random>)

# Test programs check results, and no optimisation level changes a result here
# (-ffp-contract=off, no fast-math): they compile at -Og with line tables only, at less
# than half the cost of -O3 with full debug information (-O1 would cost about as much but
# brings false -Warray-bounds reports on string concatenation). The libraries they link
# keep their own flags. Appended after the configuration's flags, so these win.
set(TL_TEST_COMPILE_OPTIONS
  $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og>
  $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)

# lld links the large test and benchmark programs in about half the CPU time of the
# default linker; the output is the same program.
function(tl_use_fast_linker)
  find_program(TL_LLD ld.lld)
  if(TL_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_link_options(-fuse-ld=lld)
  endif()
endfunction()
