#include "app/AppIconProvider.h"

#include "app/AppIconCache.h"

#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QRunnable>
#include <atomic>
#include <memory>

namespace tidwick {
namespace {

// The grid's tiles ask for 65-point icons; a request without a size gets
// this many pixels.
constexpr int unsizedSide = 128;

// The work of one response. It knows nothing of the response: it hands the
// picture over by a queued signal, which a response gone meanwhile never gets.
class IconJob final : public QObject, public QRunnable
{
    Q_OBJECT
public:
    IconJob(AppIconCache &cache, QString bundlePath, int side, std::shared_ptr<std::atomic_bool> cancelled)
        : m_cache(cache), m_bundlePath(std::move(bundlePath)), m_side(side), m_cancelled(std::move(cancelled))
    {
    }

    void run() override
    {
        emit done(m_cancelled->load() ? QImage() : m_cache.icon(m_bundlePath, m_side));
    }

signals:
    void done(const QImage &image);

private:
    AppIconCache &m_cache;
    QString m_bundlePath;
    int m_side;
    std::shared_ptr<std::atomic_bool> m_cancelled;
};

class IconResponse final : public QQuickImageResponse
{
    Q_OBJECT
public:
    IconResponse(AppIconCache &cache, const QString &bundlePath, int side, QThreadPool &pool)
    {
        auto *job = new IconJob(cache, bundlePath, side, m_cancelled);
        connect(job, &IconJob::done, this, &IconResponse::take, Qt::QueuedConnection);
        pool.start(job);
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    // The engine no longer needs it: a job not yet started skips its work,
    // and the answer still finishes the response so the engine can let it go.
    void cancel() override { m_cancelled->store(true); }

private:
    void take(const QImage &image)
    {
        m_image = image;
        emit finished();
    }

    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
    QImage m_image;
};

} // namespace

AppIconProvider::AppIconProvider(AppIconCache &cache) : m_cache(cache)
{
    // Reading icons competes with nothing the user waits on; two threads
    // keep a screenful arriving quickly without crowding the scans.
    m_pool.setMaxThreadCount(2);
    m_pool.setObjectName(QStringLiteral("tidwick-icons"));
}

AppIconProvider::~AppIconProvider()
{
    m_pool.clear();
    m_pool.waitForDone();
}

QQuickImageResponse *AppIconProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    const int asked = qMax(requestedSize.width(), requestedSize.height());
    return new IconResponse(m_cache, bundlePathOf(id), asked > 0 ? asked : unsizedSide, m_pool);
}

QString AppIconProvider::sourceFor(const QString &bundlePath)
{
    return QStringLiteral("image://") + QLatin1String(name) + QLatin1Char('/')
           + QString::fromLatin1(
               bundlePath.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString AppIconProvider::bundlePathOf(const QString &id)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QString::fromUtf8(*decoded) : QString();
}

void AppIconProvider::install(QQmlEngine &engine)
{
    engine.addImageProvider(QLatin1String(name), new AppIconProvider(AppIconCache::shared()));
}

} // namespace tidwick

#include "AppIconProvider.moc"
