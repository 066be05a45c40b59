// The settings form over a full history of large sweeps: each entry holds
// PAIRS items (100,000 by default), none of them in the Trash any more but
// one, so finding each row's state asks the disk about every Trash path.
// That asking runs off the main thread; this measures what is left on it
// while the form opens, when the application becomes active again, and
// when an entry is put back.
//   tidwick-bench-settings [PAIRS]
#include "ScreenBench.h"

#include "state/AppState.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

namespace {

// Ten entries of `pairs` items each; the newest keeps one item in the Trash.
QList<HistoryEntry> largeHistory(const QString &home, const QString &trash, int pairs)
{
    QList<HistoryEntry> entries;
    for (int e = 0; e < 10; ++e) {
        QMap<QString, QString> trashed;
        for (int i = 0; i < pairs; ++i)
            trashed.insert(QStringLiteral("%1/Library/Caches/sweep%2/item%3").arg(home).arg(e).arg(i),
                           QStringLiteral("%1/sweep%2-item%3").arg(trash).arg(e).arg(i));
        entries.append({QUuid::createUuid(), QDateTime::currentDateTimeUtc().addDays(-e),
                        QStringLiteral("%1 items").arg(pairs), TrashMap(trashed), false});
    }
    QFile kept(QStringLiteral("%1/sweep0-item%2").arg(trash).arg(pairs - 1));
    if (kept.open(QIODevice::WriteOnly))
        kept.write("kept");
    return entries;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100'000;

    bench::ScreenBench screen;
    AppState &state = screen.state();
    const QString trash = screen.root() + QStringLiteral("/trash-files");
    QDir().mkpath(trash);
    state.setHistory(largeHistory(screen.home(), trash, pairs));
    bench::ScreenBench::settle(3000);  // the start's own look at the Trash

    const bench::Gap opened = screen.measure([&] { screen.show(QStringLiteral("SettingsView")); }, 3000);
    bench::ScreenBench::report("settings", qPrintable(QStringLiteral("open, 10 x %1 pairs").arg(pairs)), opened);
    const bench::Gap active = screen.measure(
        [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }, 3000);
    bench::ScreenBench::report("settings", "becoming active (Trash looked at again)", active);
    const bench::Gap putBack = screen.measure([&] { state.putBack(state.history().at(1).id.toString()); }, 3000);
    bench::ScreenBench::report("settings", "put back of an emptied entry", putBack);
    return 0;
}
