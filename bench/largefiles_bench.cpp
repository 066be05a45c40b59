// The large-file screen with many listed files: the list arriving, each
// filter changing, a row ticked, the table scrolled and flicked, and the
// preview window opening.
//   tidwick-bench-largefiles [FILES]
#include "ScreenBench.h"

#include "state/AppState.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

namespace {

constexpr qint64 megabyte = 1'000'000;

// Sizes from 100 MB up, ages from a day to four years, every kind.
QList<LargeFile> manyFiles(const QString &home, const QDateTime &now, int count)
{
    QList<LargeFile> files;
    files.reserve(count);
    for (int i = 0; i < count; ++i) {
        LargeFile file;
        file.url = QStringLiteral("%1/Folder %2/File number %3.%4")
                       .arg(home)
                       .arg(i % 40)
                       .arg(i)
                       .arg(QStringList{"mov", "iso", "zip", "m4a", "pdf", "bin"}.at(i % 6));
        file.bytes = (100 + qint64((i * 7919) % 5000)) * megabyte;
        file.kind = FileKind(i % 6);
        file.since = now.addDays(-(1 + (i * 31) % 1500));
        if (i % 3)
            file.lastUsed = file.since;
        files.append(file);
    }
    return files;
}

// Moves the table down by `step` points a frame for `ms`, as a wheel would.
void scrollFor(QQuickItem *list, qreal step, int ms)
{
    QTimer timer;
    timer.setInterval(16);
    QObject::connect(&timer, &QTimer::timeout, list, [list, step] {
        list->setProperty("contentY", list->property("contentY").toReal() + step);
    });
    timer.start();
    bench::ScreenBench::settle(ms);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10'000;

    bench::ScreenBench screen;
    AppState &state = screen.state();
    // A search just ended: the screen starts none of its own.
    state.setFilesScannedAt(state.now());
    state.setFileMinMB(100);
    screen.show(QStringLiteral("LargeFilesView"));
    const QList<LargeFile> files = manyFiles(screen.home(), state.now(), count);
    const char *name = "large files";
    bench::ScreenBench::report(name, qPrintable(QStringLiteral("%1 files arrive").arg(count)),
                               screen.measure([&] { state.setFiles(files); }));

    const struct {
        const char *step;
        std::function<void()> change;
    } filters[] = {
        {"size 1 GB+", [&] { state.setFileMinMB(1000); }},
        {"size 100 MB+", [&] { state.setFileMinMB(100); }},
        {"last opened 1+ year", [&] { state.setFileMinMonths(12); }},
        {"last opened any time", [&] { state.setFileMinMonths(0); }},
        {"kind video", [&] { state.setFileKind(FileKind::video); }},
        {"all kinds", [&] { state.setFileKind(std::nullopt); }},
    };
    for (const auto &filter : filters)
        bench::ScreenBench::report(name, filter.step, screen.measure(filter.change));

    int ticked = 0;
    bench::ScreenBench::report(name, "tick a row (worst of 10)", screen.worstOf(10, [&] {
        state.toggleFileSelected(state.fileRows()->rows().at(ticked++ % 20).url);
    }, 200));

    // The screen's items are the window's children, not its content item's.
    auto *list = screen.window()->findChild<QQuickItem *>(QStringLiteral("fileList"));
    if (!list)
        return 1;
    bench::ScreenBench::report(name, "scroll 2 s at 360 pt a frame",
                               screen.measure([&] { scrollFor(list, 360, 2000); }, 300));
    list->setProperty("contentY", 0);
    bench::ScreenBench::report(name, "flick down", screen.measure([&] {
        QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, -12000));
    }, 2500));
    bench::ScreenBench::report(name, "preview opens", screen.measure([&] {
        state.previewFile(state.fileRows()->rows().first().url);
    }, 1000));
    bench::ScreenBench::report(name, "preview steps (worst of 10)",
                               screen.worstOf(10, [&] { state.stepPreview(1); }, 200));
    return 0;
}
