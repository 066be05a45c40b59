/*
 * Prepares the state and opens the windows for each large-file screenshot scene. The sample scene
 * turns to the large-file page of the main window and lets the real search run, ticking rows once
 * it ends. Every other scene stamps a scan time and sets the rows directly, then shows the screen
 * alone in the "preview" window. The two preview scenes write their own picture and log to a
 * temporary folder, list them, and return the quick-look window.
 */
#include "app/LargeFilesScenes.h"

#include "app/Scenes.h"
#include "app/WindowOpener.h"
#include "design/ArtworkPainter.h"
#include "state/AppState.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTemporaryDir>

namespace tidwick {
namespace {

constexpr qint64 megabyte = 1'000'000;

QQuickWindow *showScreenAlone(SceneContext &context)
{
    // The screen alone, 764 by 680 with no margin.
    return context.windows.open(
        QStringLiteral("preview"),
        {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/largefiles/LargeFilesView.qml")},
         {QStringLiteral("contentWidth"), 764},
         {QStringLiteral("contentHeight"), 680},
         {QStringLiteral("margin"), 0}});
}

// Once the search of the sample home ends: the first row focused, the
// second and third ticked.
void tickWhenFound(AppState &state)
{
    // The helper object, parented to the state, owns the connection; its deleteLater ends it, so
    // only the first end of a search ticks rows, and a search finding fewer than three rows ticks
    // none yet still ends it.
    auto *once = new QObject(&state);
    QObject::connect(&state, &AppState::isScanningFilesChanged, once, [&state, once] {
        if (state.isScanningFiles())
            return;
        const QList<LargeFile> rows = state.filteredFiles();
        if (rows.size() >= 3) {
            state.setFocusedFileID(rows.at(0).url);
            state.setFileSelection({rows.at(1).url, rows.at(2).url});
        }
        once->deleteLater();
    });
}

LargeFile listed(const QString &path, qint64 bytes, FileKind kind, int idleDays, const QDateTime &now)
{
    LargeFile file;
    file.url = path;
    file.bytes = bytes;
    file.kind = kind;
    // The file counts as idle for `idleDays`: both dates lie that many days before now, 400 days
    // for the picture.
    file.since = now.addDays(-idleDays);
    file.lastUsed = file.since;
    return file;
}

// A picture and a long text of their own, with the sizes a list would give them.
QList<LargeFile> previewFiles(const QDateTime &now)
{
    // Static, so the folder lives until the program ends; the existence check makes later calls
    // reuse the files already written.
    static QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("Poster.png"));
    const QString text = folder.filePath(QStringLiteral("server.log"));
    if (!QFile::exists(picture)) {
        QImage image(2400, 1600, QImage::Format_RGB32);
        image.fill(QColor(246, 238, 221));
        QPainter painter(&image);
        // A 1000-square logo at 700 by 300 sits centred in the 2400 by 1600 picture, on its centre
        // at 1200 by 800.
        paintAppLogo(painter, QRectF(700, 300, 1000, 1000), true);
        painter.end();
        image.save(picture, "PNG");
        QFile log(text);
        if (log.open(QIODevice::WriteOnly)) {
            // Three thousand lines, enough for a text long enough to scroll.
            for (int line = 0; line < 3000; ++line)
                log.write(QStringLiteral("2026-06-%1 10:%2:%3 worker[%4] request served in %5 ms\n")
                              .arg(1 + line / 200, 2, 10, QLatin1Char('0'))
                              .arg(line / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(line % 60, 2, 10, QLatin1Char('0'))
                              .arg(1000 + line % 7)
                              .arg(3 + line * 37 % 250)
                              .toUtf8());
        }
    }
    // The sizes are what the list is told, not the files' real sizes; both pass the 100 MB filter
    // that showLargeFiles sets.
    return {listed(picture, 1'200 * megabyte, FileKind::document, 400, now),
            listed(text, 740 * megabyte, FileKind::other, 200, now)};
}

QQuickWindow *previewWindow()
{
    // The preview opened by previewFile is found by its object name, and only while it is visible.
    for (QWindow *window : QGuiApplication::allWindows())
        if (window->objectName() == QLatin1String("quickLookWindow") && window->isVisible())
            return qobject_cast<QQuickWindow *>(window);
    return nullptr;
}

} // namespace

QQuickWindow *showLargeFiles(SceneContext &context, LargeFilesScene scene)
{
    AppState &state = context.state;
    state.setFileMinMB(100);
    if (scene == LargeFilesScene::sample) {
        tickWhenFound(state);
        state.setHasOnboarded(true);
        state.setSelection(SidebarItem::large);
        return context.windows.open(QStringLiteral("main"));
    }
    // No search of the sample home: these show the state as set here.
    state.setFilesScannedAt(state.now());
    switch (scene) {
    case LargeFilesScene::searching:
        state.setIsScanningFiles(true);
        break;
    case LargeFilesScene::allHidden:
        // One 180 MB file under a 1000 MB filter: there are rows, but the filter hides them all.
        state.setFiles({listed(state.environment().home + QStringLiteral("/Movies/Holiday.mov"),
                               180 * megabyte, FileKind::video, 20, state.now())});
        state.setFileMinMB(1000);
        break;
    case LargeFilesScene::previewPicture:
    case LargeFilesScene::previewText: {
        const QList<LargeFile> files = previewFiles(state.now());
        state.setFiles(files);
        QQuickWindow *screen = showScreenAlone(context);
        // The screen opens first so the preview has its list; the picture is row 0, the text row
        // 1.
        state.previewFile(files.at(scene == LargeFilesScene::previewPicture ? 0 : 1).url);
        return screen ? previewWindow() : nullptr;
    }
    // The remaining scenes, noneFound among them, set no rows and show the screen as it stands.
    default:
        break;
    }
    return showScreenAlone(context);
}

} // namespace tidwick
