// Runs the sweep review's Qt Quick Tests (sweep/) against the Tidwick
// module, with AppState over a fixture home whose scanners and removal the
// tests hold and release.

#include "ScreenTestSetup.h"
#include "SweepFixture.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {
struct Setup : ScreenTestSetup {
    Setup() : ScreenTestSetup({}, {}, [] { return std::make_unique<SweepFixture>(); }) {}
};
} // namespace

QUICK_TEST_MAIN_WITH_SETUP(sweep, Setup)
