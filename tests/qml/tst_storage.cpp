// Runs the storage map's Qt Quick Tests (storage/) against the Tidwick
// module, with AppState over a fixture home whose storage measurement the
// tests hold and release.

#include "ScreenTestSetup.h"
#include "StorageFixture.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {
struct Setup : ScreenTestSetup {
    Setup()
        : ScreenTestSetup(QStringLiteral("storage"),
                          [](ScreenFixture &screens) { return std::make_unique<StorageFixture>(screens); })
    {
    }
};
} // namespace

QUICK_TEST_MAIN_WITH_SETUP(storage, Setup)
