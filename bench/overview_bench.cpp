// The overview while a scan ends with many findings: the results card and its
// category cards replace the scanning card in one step.
//   tidwick-bench-overview [ITEMS]
#include "ScreenBench.h"

#include "state/AppState.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdlib>

// Imports the statically linked QML plugin so its types can be loaded by the screen.
Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

namespace {

// Each id carries a prefix, so the three lists never share an id. Sizes fall with the index (count
// 4 gives 4, 3, 2, 1 MB), and safety cycles through three values.
QList<CleanupItem> itemsOf(const QString &prefix, int count)
{
    QList<CleanupItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        CleanupItem item;
        item.id = prefix + QString::number(i);
        item.name = QStringLiteral("Item %1").arg(i);
        item.bytes = qint64(1'000'000) * (count - i);
        item.safety = Safety(i % 3);
        item.location = QStringLiteral("~/Library/Caches/%1").arg(item.id);
        items.append(item);
    }
    return items;
}

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless one is already chosen, so no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A non-numeric argument gives atoi 0, which max raises to 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;

    bench::ScreenBench screen;
    AppState &state = screen.state();
    screen.show(QStringLiteral("OverviewView"));
    const bench::Gap opened = screen.measure([&] {
        state.setScanPhase(ScanPhase::scanning);
    });
    bench::ScreenBench::report("overview", "scanning card", opened);
    // All results are set inside one measurement, with the phase change last. The default of 5,000
    // splits into 2,500, 1,250 and 1,250 items.
    const bench::Gap done = screen.measure([&] {
        state.setCrumbItems(itemsOf(QStringLiteral("crumb:"), count / 2));
        state.setDownloadItems(itemsOf(QStringLiteral("download:"), count / 4));
        state.setLeftoverItems(itemsOf(QStringLiteral("leftover:"), count / 4));
        state.setFinishedCategories({ScanCategory::crumbs, ScanCategory::developer, ScanCategory::leftovers,
                                     ScanCategory::largeFiles, ScanCategory::backups});
        state.setScanPhase(ScanPhase::done);
    });
    bench::ScreenBench::report("overview", qPrintable(QStringLiteral("results of %1 items").arg(count)), done);
    return 0;
}
