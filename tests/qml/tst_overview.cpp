// Runs the overview's Qt Quick Tests (overview/) against the Tidwick module,
// with AppState over a fixture home whose scanners the tests hold and release.

#include "ScreenTestSetup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {
struct Setup : ScreenTestSetup {};
} // namespace

QUICK_TEST_MAIN_WITH_SETUP(overview, Setup)
