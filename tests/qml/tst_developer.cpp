// Runs the developer screen's Qt Quick Tests (developer/) against the Tidwick
// module, with AppState over a fixture home whose scanner and tools the
// tests hold, fail and release.

#include "DeveloperFixture.h"
#include "ScreenTestSetup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {
struct Setup : ScreenTestSetup {
    Setup()
        : ScreenTestSetup(QStringLiteral("developer"),
                          [](ScreenFixture &screens) { return std::make_unique<DeveloperFixture>(screens); })
    {
    }

    // A command a test left held would keep its thread past the run.
    void finishing() override { static_cast<DeveloperFixture *>(screen())->releaseTool(); }
};
} // namespace

QUICK_TEST_MAIN_WITH_SETUP(developer, Setup)
