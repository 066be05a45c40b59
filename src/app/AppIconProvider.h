#pragma once

#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QThreadPool>

class QQmlEngine;

namespace tidwick {

class AppIconCache;

// "image://appicon/<id>": an application's icon at the size asked, made
// on threads of its own from the process's icon cache, so that no icon is
// read or decoded on the main thread. The id is the bundle's path in
// base64url (sourceFor), which no path's characters can confuse.
class AppIconProvider final : public QQuickAsyncImageProvider
{
public:
    static constexpr const char *name = "appicon";

    explicit AppIconProvider(AppIconCache &cache);
    ~AppIconProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    static QString sourceFor(const QString &bundlePath);
    static QString bundlePathOf(const QString &id);

    // Adds a provider over the shared cache to `engine`.
    static void install(QQmlEngine &engine);

private:
    AppIconCache &m_cache;
    QThreadPool m_pool;
};

// The provider's sources for QML, as the singleton `AppIcons`.
class AppIcons : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString source(const QString &bundlePath) const { return AppIconProvider::sourceFor(bundlePath); }
};

} // namespace tidwick
