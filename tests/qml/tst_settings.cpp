// Runs the settings form's Qt Quick Tests (settings/) against the Tidwick
// module, with AppState over a fixture home whose notification centre and
// folder chooser the tests answer.

#include "ScreenTestSetup.h"
#include "SettingsFixture.h"
#include "app/QmlInstances.h"
#include "app/Updater.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {
struct Setup : ScreenTestSetup {
    Setup()
        : ScreenTestSetup(QStringLiteral("settings"),
                          [](ScreenFixture &screens) { return std::make_unique<SettingsFixture>(screens); })
    {
    }

    // The updates section's own settings, as a build with a feed has them;
    // the feed is never asked.
    void started() override
    {
        m_updaterStore = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("updater.plist")));
        UpdaterConfig config;
        config.feed = QUrl(QStringLiteral("https://updates.example.org/feed.json"));
        m_updater = std::make_unique<Updater>(*m_updaterStore, config, std::make_shared<SystemClock>(),
                                              UrlOpener());
        QmlInstance<Updater>::set(m_updater.get());
    }

    void finishing() override { QmlInstance<Updater>::set(nullptr); }

    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_updaterStore;
    std::unique_ptr<Updater> m_updater;
};
} // namespace

QUICK_TEST_MAIN_WITH_SETUP(settings, Setup)
