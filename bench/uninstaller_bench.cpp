// The uninstaller with many applications, each with its own .icns: opening
// the screen while the icons arrive, typing a search, changing the order
// and scrolling to the end, and the icon files read on the way.
//   tidwick-bench-uninstaller [APPS]
#include "ScreenBench.h"

#include "app/AppIconCache.h"
#include "state/AppState.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdlib>
#include <functional>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

namespace {

const QStringList words = {QStringLiteral("Kiwi"),  QStringLiteral("Plum"),   QStringLiteral("Fig"),
                           QStringLiteral("Mango"), QStringLiteral("Lychee"), QStringLiteral("Quince"),
                           QStringLiteral("Pear"),  QStringLiteral("Date"),   QStringLiteral("Lime")};

// A 512-pixel icon, as application icons commonly carry.
QByteArray icnsOf(const QColor &color)
{
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(51, 51, 410, 410), 92, 92);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(256, 256), 100, 100);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "icns").write(image);
    return bytes;
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QList<InstalledApp> makeApps(const QString &root, int count, const QDateTime &now)
{
    QList<QByteArray> icons;
    for (int i = 0; i < 8; ++i)
        icons.append(icnsOf(QColor::fromHsv(i * 45, 170, 210)));
    QList<InstalledApp> apps;
    for (int i = 0; i < count; ++i) {
        InstalledApp app;
        app.name = words.at(i % words.size()) + QLatin1Char(' ') + QString::number(i);
        app.url = root + QStringLiteral("/Applications/") + app.name + QStringLiteral(".app");
        app.version = QStringLiteral("1.%1").arg(i % 10);
        if (i % 7 != 0)
            app.lastUsed = now.addDays(-(i % 400));
        app.parts = {{QStringLiteral("Application"), app.url, qint64(1'000'000) * (1 + (i * 37) % 900), false},
                     {QStringLiteral("Caches"), QStringLiteral("/nowhere/Caches/") + app.name, 40'000, false}};
        write(app.url + QStringLiteral("/Contents/Info.plist"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>CFBundleIconFile</key><string>AppIcon</string></dict></plist>\n");
        write(app.url + QStringLiteral("/Contents/Resources/AppIcon.icns"), icons.at(i % icons.size()));
        apps.append(app);
    }
    return apps;
}

QQuickItem *findItem(QQuickItem *under, const std::function<bool(QQuickItem *)> &wanted)
{
    for (QQuickItem *child : under->childItems()) {
        if (wanted(child))
            return child;
        if (QQuickItem *found = findItem(child, wanted))
            return found;
    }
    return nullptr;
}

// The page is complete once its opening frames have made the panel and
// the tiles; a measure that ended before would have left work out.
void requireComplete(bench::ScreenBench &screen)
{
    QQuickItem *view = findItem(screen.window()->contentItem(), [](QQuickItem *item) {
        return item->metaObject()->indexOfProperty("complete") >= 0;
    });
    if (!view || !view->property("complete").toBool()) {
        std::fprintf(stderr, "uninstaller bench: the page was not complete when the measure ended\n");
        std::exit(1);
    }
}

// The window and the page made together, as the first measure of this
// bench always was. It runs in a process of its own, so that neither
// journey finds the page's types and fonts already loaded by the other.
int openWithItsWindow(int argc, char **argv, int count)
{
    QGuiApplication app(argc, argv);
    bench::ScreenBench screen;
    AppState &state = screen.state();
    state.setApps(makeApps(screen.root(), count, state.now()));
    state.setAppsScannedAt(state.now());
    const QString label = QStringLiteral("open with its window, %1 apps, icons").arg(count);
    const bench::Gap gap = screen.measure([&] {
        screen.show(QStringLiteral("UninstallerView"));
    }, 1500);
    requireComplete(screen);
    bench::ScreenBench::report("uninstaller", qPrintable(label), gap);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    if (!bench::ScreenBench::runApart([&] { return openWithItsWindow(argc, argv, count); }))
        return 1;

    QGuiApplication app(argc, argv);

    bench::ScreenBench screen;
    AppState &state = screen.state();
    const QList<InstalledApp> apps = makeApps(screen.root(), count, state.now());
    state.setApps(apps);
    // Listed a moment ago: the screen starts no scan of its own.
    state.setAppsScannedAt(state.now());

    // As in the app: the main window is up on the overview, and the sidebar
    // switches to the uninstaller.
    state.setSelection(SidebarItem::overview);
    screen.show(QStringLiteral("MainView"));
    for (const char *step : {"switched to from the overview, %1 apps, icons arriving",
                             "switched to again, %1 apps"}) {
        state.setSelection(SidebarItem::overview);
        bench::ScreenBench::settle(300);
        const bench::Gap gap = screen.measure([&] { state.setSelection(SidebarItem::uninstaller); }, 1500);
        requireComplete(screen);
        bench::ScreenBench::report("uninstaller", qPrintable(QString::fromLatin1(step).arg(count)), gap);
    }

    bench::Gap typing;
    for (const char *query : {"k", "ki", "kiw", "kiwi", "kiwi 1", "kiwi", "ki", "k", ""}) {
        const bench::Gap gap = screen.measure([&] { state.setAppQuery(QString::fromLatin1(query)); }, 150);
        typing.longestMs = std::max(typing.longestMs, gap.longestMs);
        typing.longestBusyMs = std::max(typing.longestBusyMs, gap.longestBusyMs);
    }
    bench::ScreenBench::report("uninstaller", "typing a search, key by key", typing);

    for (const auto &[sort, name] : {std::pair{AppSort::name, "order by name"},
                                     std::pair{AppSort::leastUsed, "order by least used"},
                                     std::pair{AppSort::size, "order by size"}})
        bench::ScreenBench::report("uninstaller", name, screen.measure([&] { state.setAppSort(sort); }));

    QQuickItem *grid = findItem(screen.window()->contentItem(),
                                [](QQuickItem *item) { return item->objectName() == QLatin1String("tileGrid"); });
    if (!grid) {
        std::fprintf(stderr, "uninstaller bench: no tile grid to scroll\n");
        return 1;
    }
    bench::ScreenBench::report("uninstaller", "scroll to the end, icons arriving", screen.measure([&] {
        // The last row at the bottom edge: past it the view would show
        // nothing and make no tiles.
        grid->setProperty("contentY", grid->property("originY").toDouble()
                                          + grid->property("contentHeight").toDouble() - grid->height());
    }, 1500));

    int reads = 0;
    for (const InstalledApp &installed : apps)
        reads += AppIconCache::shared().diskLookups(installed.url);
    std::printf("uninstaller    icon files looked up: %d for %d apps\n", reads, count);
    return 0;
}
