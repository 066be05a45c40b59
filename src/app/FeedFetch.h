#pragma once

#include "app/UpdateFeed.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace tidwick {

enum class FeedFailure {
    unreachable,  // no connection: no route, refused, the host unknown, the link dropped
    timedOut,     // no complete answer within the time limit
    badReply,     // anything else: TLS, an HTTP error, too long, not a feed, a refused redirect
};

// Only a failure of the connection itself is "can't be reached": blaming
// the user's connection for a certificate or protocol fault misleads.
FeedFailure feedFailureOf(QNetworkReply::NetworkError error);

// What one fetch of the feed gave: the offer, or why there is none.
struct FeedResult {
    std::optional<UpdateOffer> offer;
    FeedFailure failure = FeedFailure::badReply;  // meaningful only without an offer
};

struct FeedLimits {
    int timeLimitMs = 30'000;
    qint64 sizeCap = updateFeedSizeCap;
    bool allowLoopbackHttp = false;
};

// One GET of the update feed under a whole-request time limit and a size cap,
// following only redirects to allowed addresses. `done` is called exactly
// once, on the main thread, never from inside the constructor; the fetch may
// be deleted from then on (deleteLater). Deleting it earlier abandons the
// request and calls nothing.
class FeedFetch : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const FeedResult &)>;

    FeedFetch(QNetworkAccessManager &network, const QUrl &address, const FeedLimits &limits,
              Done done, QObject *parent = nullptr);
    ~FeedFetch() override;

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void finish(const FeedResult &result);
    void fail(FeedFailure failure);

    FeedLimits m_limits;
    Done m_done;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QByteArray m_body;
    bool m_finished = false;
};

} // namespace tidwick
