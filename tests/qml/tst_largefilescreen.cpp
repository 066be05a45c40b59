// Runs the large-file screen's Qt Quick Tests (largefiles/) against the
// Tidwick module, over the screen fixture's AppState with real files.

#include "LargeFilesFixture.h"
#include "ScreenTestSetup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {
struct Setup : ScreenTestSetup {
    Setup()
        : ScreenTestSetup(QStringLiteral("largeFiles"),
                          [](ScreenFixture &screens) { return std::make_unique<LargeFilesFixture>(screens); })
    {
    }
};
} // namespace

QUICK_TEST_MAIN_WITH_SETUP(largefiles, Setup)
