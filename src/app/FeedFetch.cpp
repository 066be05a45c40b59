/*
 * Fetches an update feed over HTTP within limits on address, size and time, and reports at most
 * once through the done callback with either a parsed offer or a failure kind. The constructor
 * checks the address and starts the GET and the deadline; redirects, headers and body chunks are
 * each checked as they arrive, and any breach calls fail. finish is the single exit: it marks the
 * fetch done, stops the timer, detaches and aborts the reply, then calls the callback.
 */
#include "app/FeedFetch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tidwick {
namespace {

constexpr int maxRedirects = 5;

QNetworkRequest feedRequest(const QUrl &address, int timeLimitMs)
{
    QNetworkRequest request(address);
    // Qt waits for redirectAllowed before following a redirect, so each hop's target is checked
    // against the same address rule, up to five hops.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Tidwick/%1").arg(QCoreApplication::applicationVersion()));
    request.setRawHeader("Accept", "application/json");
    // The whole request has its own deadline; this ends a stalled one sooner.
    request.setTransferTimeout(timeLimitMs);
    return request;
}

bool isHttpSuccess(const QVariant &status)
{
    // A reply without an HTTP status counts as success; otherwise only 200 to 299 do, so 304
    // fails.
    return !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
}

} // namespace

FeedFetch::FeedFetch(QNetworkAccessManager &network, const QUrl &address, const FeedLimits &limits,
                     Done done, QObject *parent)
    : QObject(parent), m_limits(limits), m_done(std::move(done))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { fail(FeedFailure::timedOut); });
    if (!isAllowedUpdateAddress(address, limits.allowLoopbackHttp)) {
        // Queued so the callback runs after the constructor returns, not while the caller is still
        // creating the object; no request is made and the deadline never starts.
        QMetaObject::invokeMethod(this, [this] { fail(FeedFailure::badReply); }, Qt::QueuedConnection);
        return;
    }
    m_reply = network.get(feedRequest(address, limits.timeLimitMs));
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
        if (isAllowedUpdateAddress(target, m_limits.allowLoopbackHttp))
            emit m_reply->redirectAllowed();
        else
            fail(FeedFailure::badReply);
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &FeedFetch::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &FeedFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &FeedFetch::onFinished);
    m_deadline.start(limits.timeLimitMs);
}

FeedFetch::~FeedFetch()
{
    m_finished = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void FeedFetch::onMetaData()
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length over the cap fails before any body arrives; a missing length leaves the
    // check to onReadyRead.
    if (length.isValid() && length.toLongLong() > m_limits.sizeCap)
        fail(FeedFailure::badReply);
}

void FeedFetch::onReadyRead()
{
    // Read one byte past the cap so an over-long reply shows as such.
    m_body += m_reply->read(m_limits.sizeCap + 1 - m_body.size());
    if (m_body.size() > m_limits.sizeCap)
        fail(FeedFailure::badReply);
}

void FeedFetch::onFinished()
{
    if (m_finished)
        return;
    // Checked before the HTTP status so a cut-off request reports timedOut; the status comes
    // before the error code so that every non-2xx reply becomes badReply rather than a mapped
    // network error.
    if (m_reply->error() == QNetworkReply::OperationCanceledError
        || m_reply->error() == QNetworkReply::TimeoutError) {
        fail(FeedFailure::timedOut);
        return;
    }
    if (!isHttpSuccess(m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute))) {
        fail(FeedFailure::badReply);
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(feedFailureOf(m_reply->error()));
        return;
    }
    onReadyRead();
    if (m_finished)
        return;
    const std::optional<UpdateOffer> offer = parseUpdateFeed(m_body);
    if (offer)
        finish(FeedResult{offer, FeedFailure::badReply});
    else
        fail(FeedFailure::badReply);
}

FeedFailure feedFailureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return FeedFailure::unreachable;
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return FeedFailure::timedOut;
    default:
        return FeedFailure::badReply;
    }
}

void FeedFetch::fail(FeedFailure failure)
{
    finish(FeedResult{std::nullopt, failure});
}

void FeedFetch::finish(const FeedResult &result)
{
    if (m_finished)
        return;
    m_finished = true;
    m_deadline.stop();
    if (m_reply) {
        // Disconnected before the abort so the abort's own signals do not re-enter this object;
        // deleteLater because this may run inside one of the reply's signals.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_done)
        m_done(result);
}

} // namespace tidwick
