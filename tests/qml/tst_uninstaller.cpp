// Runs the uninstaller's Qt Quick Tests (uninstaller/) against the Tidwick
// module, with AppState over a fixture home of real application bundles
// whose scan, running state and quits the tests decide.

#include "ScreenTestSetup.h"
#include "UninstallerFixture.h"
#include "app/AppIconProvider.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {
struct Setup : ScreenTestSetup {
    Setup()
        : ScreenTestSetup(QStringLiteral("uninstaller"),
                          [](ScreenFixture &screens) { return std::make_unique<UninstallerFixture>(screens); })
    {
    }

    void prepareEngine(QQmlEngine &engine) override { AppIconProvider::install(engine); }
};
} // namespace

QUICK_TEST_MAIN_WITH_SETUP(uninstaller, Setup)
