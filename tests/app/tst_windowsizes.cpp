// The main window at both sizes its pictures are taken at (its minimum and
// 1600 x 1000), on the screens whose layout has to fit: what is measured is
// what a user would see cut, squeezed, misaligned or broken.

#include "ShellFixture.h"
#include "app/Scenes.h"
#include "app/WindowSizeScenes.h"

#include <QQuickItem>
#include <QTest>
#include <QTextLayout>
#include <cmath>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {

QList<QQuickItem *> named(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : allItems(root))
        if (item->objectName() == name && item->isVisible())
            found.append(item);
    return found;
}

QQuickItem *one(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> found = named(root, name);
    return found.size() == 1 ? found.first() : nullptr;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Where each line of a Text begins, laid out as the Text lays it out.
QList<int> lineStarts(const QQuickItem *text)
{
    QTextLayout layout(text->property("text").toString(), text->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapMode(text->property("wrapMode").toInt()));
    layout.setTextOption(option);
    layout.beginLayout();
    QList<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(text->width());
        starts.append(line.textStart());
    }
    layout.endLayout();
    return starts;
}

constexpr int imageReady = 1;  // Image.Ready

struct Listed {
    const char *path;  // below the home folder
    qint64 bytes;
    FileKind kind;
    int daysSinceOpened;  // -1: never opened
};

// Large files as a home holds them: long names and deep folders, and a
// package whose extension is long.
constexpr Listed listed[] = {
    {"Documents/Virtual Machines/Windows 11.utm/Data/disk.qcow2", 150'000'000, FileKind::other, 30},
    {"Downloads/ubuntu-24.04-desktop-amd64.iso", 140'000'000, FileKind::diskImage, 400},
    {"Desktop/old-site-backup.tar.gz", 125'000'000, FileKind::archive, 600},
    {"Movies/Wedding.fcpbundle", 120'000'000, FileKind::video, 700},
    {"Documents/Archive/Photos 2019.zip", 115'000'000, FileKind::archive, 2000},
    {"Documents/Interviews/Interview with Sam.m4a", 110'000'000, FileKind::audio, 500},
    {"Documents/Manuals/Service Manual.pdf", 101'000'000, FileKind::document, -1},
};

} // namespace

class TestWindowSizes : public QObject
{
    Q_OBJECT

    // The main window on `page` at one of its two sizes.
    QQuickWindow *show(ShellFixture &shell, SidebarItem page, const QSize &size)
    {
        SceneContext context{*shell.windows, *shell.updater, shell.appState()};
        QQuickWindow *window = showMainSized(context, page, size);
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    // The large-file screen listing `listed`, searched just now.
    QQuickWindow *showLargeFiles(ShellFixture &shell, const QSize &size)
    {
        AppState &state = shell.appState();
        QList<LargeFile> files;
        for (const Listed &file : listed) {
            LargeFile found;
            found.url = shell.state.home.homePath(QLatin1String(file.path));
            found.bytes = file.bytes;
            found.kind = file.kind;
            if (file.daysSinceOpened >= 0)
                found.lastUsed = state.now().addDays(-file.daysSinceOpened);
            found.since = state.now().addDays(-3000);
            files.append(found);
        }
        state.setFileMinMB(100);
        state.setFiles(files);
        state.setFilesScannedAt(state.now());
        return show(shell, SidebarItem::large, size);
    }

    static void sizes()
    {
        QTest::addColumn<QSize>("size");
        for (const auto &[prefix, size] : mainWindowSizes())
            QTest::newRow(qPrintable(prefix.chopped(1))) << size;
    }

    static void stayOnTheShownPage(StateFixture &state)
    {
        // No scan of its own moves the overview on while it is measured.
        state.writeSettings({{QStringLiteral("scanSchedule"), QStringLiteral("Off")}});
    }

private slots:
    void largeFilesColumnsShareTheWidth_data() { sizes(); }

    // Every text shows whole where the width allows it; where it doesn't,
    // the columns that still cut a text hold no room back, and the titles
    // stand over their cells.
    void largeFilesColumnsShareTheWidth()
    {
        QFETCH(QSize, size);
        ShellFixture shell(QUrl(), stayOnTheShownPage);
        QQuickWindow *window = showLargeFiles(shell, size);
        QVERIFY(window);
        QQuickItem *list = one(window->contentItem(), QStringLiteral("fileList"));
        QVERIFY(list);
        QList<QQuickItem *> rows;
        QTRY_VERIFY((rows = named(list, QStringLiteral("background"))).size() == qsizetype(std::size(listed)));

        // The texts that are cut in their middle when too long, and the others.
        const QStringList cut = {QStringLiteral("name"), QStringLiteral("location")};
        const QStringList others = {QStringLiteral("kind"), QStringLiteral("lastOpened"), QStringLiteral("size")};
        // Each title over its cell: leading edges, the size's trailing one.
        const std::pair<QString, QString> columns[] = {{QStringLiteral("Kind"), QStringLiteral("kind")},
                                                       {QStringLiteral("Last opened"), QStringLiteral("lastOpened")},
                                                       {QStringLiteral("Size"), QStringLiteral("size")},
                                                       {QStringLiteral("Location"), QStringLiteral("location")}};
        QQuickItem *header = one(window->contentItem(), QStringLiteral("tableHeader"));
        QVERIFY(header);
        const auto edgeOf = [](const QQuickItem *item, bool trailing) {
            return trailing ? sceneRect(item).right() : sceneRect(item).left();
        };
        bool anyCut = false;
        QHash<QString, qreal> widest;
        for (QQuickItem *background : std::as_const(rows)) {
            QQuickItem *row = background->parentItem();
            for (const QString &cell : cut)
                anyCut = anyCut || one(row, cell)->property("truncated").toBool();
            for (const QString &cell : others)
                widest[cell] = std::max(widest.value(cell), one(row, cell)->implicitWidth());
            for (const auto &[title, cell] : columns) {
                QQuickItem *titleText = nullptr;
                for (QQuickItem *item : allItems(header))
                    if (item->property("text").toString() == title)
                        titleText = item;
                QVERIFY(titleText);
                const bool trailing = cell == QLatin1String("size");
                QVERIFY2(std::abs(edgeOf(titleText, trailing) - edgeOf(one(row, cell), trailing)) < 0.5,
                         qPrintable(title));
                widest[cell] = std::max(widest.value(cell), titleText->implicitWidth());
            }
        }
        if (!size.isEmpty())
            QVERIFY2(!anyCut, "at 1600 points every name and folder shows whole");
        if (anyCut) {
            QQuickItem *row = rows.constFirst()->parentItem();
            for (const QString &cell : others)
                QVERIFY2(one(row, cell)->width() <= std::ceil(widest.value(cell)) + 1,
                         qPrintable(cell + QStringLiteral(" holds room back while a name or folder is cut")));
        }
    }

    void badgesFitTheirTile_data() { sizes(); }

    // A badge's letters stand inside its tile, at no less than 60% of their size.
    void badgesFitTheirTile()
    {
        QFETCH(QSize, size);
        ShellFixture shell(QUrl(), stayOnTheShownPage);
        QQuickWindow *window = showLargeFiles(shell, size);
        QVERIFY(window);
        QList<QQuickItem *> badges;
        QTRY_VERIFY((badges = named(window->contentItem(), QStringLiteral("badge"))).size() == qsizetype(std::size(listed)));
        for (QQuickItem *badge : std::as_const(badges)) {
            QQuickItem *label = one(badge, QStringLiteral("extension"));
            const QString text = label->property("text").toString();
            QVERIFY2(label->scale() >= 0.6 - 1e-9, qPrintable(text));
            QVERIFY2(label->implicitWidth() * label->scale() <= badge->width() - 2 + 0.01, qPrintable(text));
        }
    }

    void overviewCardsKeepTheDiskCardsEdges_data() { sizes(); }

    // The results scroll at the smallest window; their bar stands beside
    // the cards, whose right edge is the disk card's.
    void overviewCardsKeepTheDiskCardsEdges()
    {
        QFETCH(QSize, size);
        ShellFixture shell(QUrl(), stayOnTheShownPage);
        AppState &state = shell.appState();
        CleanupItem caches;
        caches.id = QStringLiteral("caches");
        caches.name = QStringLiteral("App caches");
        caches.bytes = 1'834'000'000;
        state.setCrumbItems({caches});
        state.setScannedAt(state.now());
        state.setScanPhase(ScanPhase::done);
        QQuickWindow *window = show(shell, SidebarItem::overview, size);
        QVERIFY(window);
        QQuickItem *results = nullptr;
        QTRY_VERIFY((results = one(window->contentItem(), QStringLiteral("scanResults"))));
        QQuickItem *disk = one(window->contentItem(), QStringLiteral("diskUsageCard"));
        QVERIFY(disk);
        QTRY_VERIFY(results->height() > 0);
        if (size.isEmpty())
            QVERIFY2(results->property("overflows").toBool(), "the smallest window scrolls the results");
        const qreal edge = sceneRect(disk).right();
        for (const QString &card : {QStringLiteral("categoryCard2"), QStringLiteral("leftAloneCard")}) {
            QQuickItem *item = one(window->contentItem(), card);
            QVERIFY(item);
            QCOMPARE(std::round(sceneRect(item).right() - edge), 0.0);
        }
        QQuickItem *bar = one(window->contentItem(), QStringLiteral("resultsScrollBar"));
        if (results->property("overflows").toBool()) {
            QVERIFY(bar);
            QVERIFY(sceneRect(bar).left() >= edge);
            QVERIFY(sceneRect(bar).right() <= window->width());
        }
    }

    void uninstallerPathsBreakAtSlashes_data() { sizes(); }

    // A part's path runs onto more lines only after a "/", never inside a name.
    void uninstallerPathsBreakAtSlashes()
    {
        QFETCH(QSize, size);
        ShellFixture shell(QUrl(), stayOnTheShownPage);
        AppState &state = shell.appState();
        const FixtureHome &home = shell.state.home;
        InstalledApp app;
        app.url = home.rootPath(QStringLiteral("Applications/Visual Studio Code.app"));
        app.name = QStringLiteral("Visual Studio Code");
        app.version = QStringLiteral("1.90.2");
        const std::pair<const char *, const char *> parts[] = {
            {"Application Support", "Library/Application Support/Code"},
            {"Caches", "Library/Caches/com.microsoft.VSCode.ShipIt"},
            {"Preferences", "Library/Preferences/com.microsoft.VSCode-helper.plist"},
            {"Saved State", "Library/Saved Application State/com.microsoft.VSCode.savedState"},
        };
        app.parts.append(AppPart{QStringLiteral("Application"), app.url, 400'000'000});
        for (const auto &[kind, path] : parts)
            app.parts.append(AppPart{QLatin1String(kind), home.homePath(QLatin1String(path)), 20'000'000});
        state.setApps({app});
        state.setAppsScannedAt(state.now());
        QQuickWindow *window = show(shell, SidebarItem::uninstaller, size);
        QVERIFY(window);
        QList<QQuickItem *> paths;
        QTRY_VERIFY((paths = named(window->contentItem(), QStringLiteral("path"))).size() == app.parts.size());
        // Measured once the icons, which arrive off the main thread, are drawn,
        // as the window settles for the user.
        const QList<QQuickItem *> icons = named(window->contentItem(), QStringLiteral("iconImage"));
        QVERIFY(!icons.isEmpty());
        for (QQuickItem *icon : icons)
            QTRY_COMPARE(icon->property("status").toInt(), imageReady);
        int wrapped = 0;
        for (QQuickItem *path : std::as_const(paths)) {
            const QString text = path->property("text").toString();
            const QList<int> starts = lineStarts(path);
            QCOMPARE(starts.size(), path->property("lineCount").toInt());
            wrapped += starts.size() > 1 ? 1 : 0;
            for (const int start : starts.mid(1)) {
                const QChar before = text.at(start - 1);
                QVERIFY2(before == QLatin1Char('/') || before == QChar(0x200B),
                         qPrintable(text.left(start) + QStringLiteral(" | ") + text.mid(start)));
            }
        }
        QVERIFY2(wrapped > 0, "some path is longer than its line");
    }
};

QTEST_MAIN(TestWindowSizes)
#include "tst_windowsizes.moc"
