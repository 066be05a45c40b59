// The storage map on a folder of 25 children of 25 children each (the most a
// folder shows: 25 inner and 625 outer arcs): the pointer entering another
// wedge (every opacity re-computed and faded over 0.15 s), a click that opens
// a folder (the chart's fade-and-scale), and the centre's way back.
//   tidwick-bench-storage [ROUNDS]
#include "ScreenBench.h"

#include "design/SunburstChart.h"
#include "state/AppState.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

namespace {

constexpr int fanOut = 25;

// `fanOut` children, largest first, the last one "Other items". The first
// child has `depth` - 1 levels below it, the others one level, so every
// folder the benchmark opens shows 25 inner and about 600 outer arcs.
StorageNode folder(const QString &name, qint64 bytes, int depth)
{
    StorageNode node;
    node.name = name;
    node.url = QStringLiteral("/bench/") + name;
    node.bytes = bytes;
    if (depth == 0)
        return node;
    const qint64 unit = bytes / (fanOut * (fanOut + 1) / 2);
    qint64 given = 0;
    for (int i = 0; i < fanOut - 1; ++i) {
        const qint64 share = unit * (fanOut - i);
        node.children.append(folder(QStringLiteral("%1 %2").arg(name).arg(i), share, i == 0 ? depth - 1 : std::min(depth - 1, 1)));
        given += share;
    }
    StorageNode rest;
    rest.name = QStringLiteral("Other items");
    rest.kind = StorageNode::Kind::rest;
    rest.bytes = bytes - given;
    node.children.append(rest);
    return node;
}

QPoint windowPoint(SunburstChart *chart, const QString &id)
{
    return chart->mapToScene(chart->pointInside(id)).toPoint();
}

void keepWorst(bench::Gap &worst, const bench::Gap &gap)
{
    worst.longestMs = std::max(worst.longestMs, gap.longestMs);
    worst.longestBusyMs = std::max(worst.longestBusyMs, gap.longestBusyMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    bench::ScreenBench screen;
    AppState &state = screen.state();
    state.setStorageFolders({folder(QStringLiteral("Users"), 400'000'000'000, 3)});
    state.setStorageScannedAt(state.now());
    state.setStoragePath({QStringLiteral("Users")});
    QQuickWindow *window = screen.show(QStringLiteral("StorageMapView"));
    auto *chart = qobject_cast<SunburstChart *>(screen.find(QStringLiteral("chart")));
    if (!chart)
        return 1;
    std::printf("%d arcs in view\n", chart->segmentCount());

    int wedge = 0;
    const bench::Gap hover = screen.worstOf(rounds, [&] {
        wedge = (wedge + 1) % 3;
        QTest::mouseMove(window, windowPoint(chart, chart->node().children.at(wedge).name));
    });
    bench::ScreenBench::report("storage", "hover another wedge", hover);

    const QStringList users{QStringLiteral("Users")};
    const QStringList deeper{QStringLiteral("Users"), QStringLiteral("Users 0")};
    bench::Gap drill;
    bench::Gap back;
    for (int round = 0; round < rounds; ++round) {
        state.setStoragePath(users);
        bench::ScreenBench::settle(800);
        keepWorst(drill, screen.measure([&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, windowPoint(chart, deeper.last()));
        }, 800));
        state.setStoragePath(deeper);
        bench::ScreenBench::settle(800);
        QQuickItem *centre = screen.find(QStringLiteral("centre"));
        keepWorst(back, screen.measure([&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, centre->mapToScene(QPointF(58, 58)).toPoint());
        }, 800));
    }
    bench::ScreenBench::report("storage", "open a folder with an arc", drill);
    bench::ScreenBench::report("storage", "back with the centre", back);
    return 0;
}
