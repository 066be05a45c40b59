#include "app/Scenes.h"

#include "app/FeedFetch.h"
#include "app/OverviewScenes.h"
#include "app/Updater.h"
#include "app/WindowOpener.h"

#include <QCoreApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

namespace tidwick {
namespace {

QQuickWindow *showUpdateOutcome(SceneContext &context, const FeedResult &result)
{
    context.updater.present(result);
    return context.windows.open(QStringLiteral("update"));
}

UpdateOffer sampleOffer()
{
    return UpdateOffer{QStringLiteral("9.4.0"), QStringLiteral("412"),
                       QUrl(QStringLiteral("https://example.org/notes")),
                       QUrl(QStringLiteral("https://example.org/download"))};
}

// One component of qml/shell on its own, `width` points wide, for pieces that
// no window shows yet.
QQuickWindow *showPreview(SceneContext &context, const QString &file, int width)
{
    return context.windows.open(QStringLiteral("preview"),
                                {{QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tidwick/shell/") + file},
                                 {QStringLiteral("contentWidth"), width}});
}

// The acknowledgements sheet of the About window.
QQuickWindow *showAcknowledgements(SceneContext &context)
{
    QQuickWindow *about = context.windows.open(QStringLiteral("about"));
    if (!about)
        return nullptr;
    QVariant sheet;
    QMetaObject::invokeMethod(about, "showAcknowledgements", Q_RETURN_ARG(QVariant, sheet));
    return qobject_cast<QQuickWindow *>(sheet.value<QObject *>());
}

} // namespace

// Add a scene with one line: its name and how to show it.
const std::vector<Scene> &scenes()
{
    static const std::vector<Scene> all = {
        {QStringLiteral("main"), [](SceneContext &c) { return c.windows.open(QStringLiteral("main")); }},
        {QStringLiteral("about"), [](SceneContext &c) { return c.windows.open(QStringLiteral("about")); }},
        {QStringLiteral("acknowledgements"), showAcknowledgements},
        {QStringLiteral("updates-section"),
         [](SceneContext &c) { return showPreview(c, QStringLiteral("UpdatesSection.qml"), 620); }},
        {QStringLiteral("update-available"),
         [](SceneContext &c) { return showUpdateOutcome(c, FeedResult{sampleOffer()}); }},
        {QStringLiteral("update-current"),
         [](SceneContext &c) {
             UpdateOffer same = sampleOffer();
             same.version = QCoreApplication::applicationVersion();
             same.build.clear();
             return showUpdateOutcome(c, FeedResult{same});
         }},
        {QStringLiteral("update-failed"),
         [](SceneContext &c) { return showUpdateOutcome(c, FeedResult{std::nullopt, FeedFailure::unreachable}); }},
        {QStringLiteral("overview-idle"), [](SceneContext &c) { return showOverview(c, OverviewScene::idle); }},
        {QStringLiteral("overview-scanning"), [](SceneContext &c) { return showOverview(c, OverviewScene::scanning); }},
        {QStringLiteral("overview-done"), [](SceneContext &c) { return showOverview(c, OverviewScene::done); }},
        {QStringLiteral("overview-success"), [](SceneContext &c) { return showOverview(c, OverviewScene::success); }},
        {QStringLiteral("overview-spotless"), [](SceneContext &c) { return showOverview(c, OverviewScene::spotless); }},
        {.name = QStringLiteral("overview-sample-scan"),
         .show = [](SceneContext &c) { return showOverview(c, OverviewScene::sampleScan); },
         .settleMs = 2500},
    };
    return all;
}

QStringList sceneNames()
{
    QStringList names;
    for (const Scene &scene : scenes())
        names.append(scene.name);
    return names;
}

void photographScene(SceneContext &context, const QString &name, const QString &output)
{
    const auto found = std::find_if(scenes().begin(), scenes().end(),
                                    [&](const Scene &scene) { return scene.name == name; });
    QQuickWindow *window = found == scenes().end() ? nullptr : found->show(context);
    if (!window) {
        qWarning("The scene \"%s\" could not be shown.", qPrintable(name));
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    QPointer<QQuickWindow> target(window);
    QTimer::singleShot(found->settleMs, qApp, [target, output] {
        const QImage image = target ? target->grabWindow() : QImage();
        const bool written = !image.isNull() && image.save(output, "PNG");
        if (!written)
            qWarning("Could not write %s.", qPrintable(output));
        QCoreApplication::exit(written ? 0 : 1);
    });
}

} // namespace tidwick
