#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <optional>

namespace tidwick {

// The update feed is one JSON object:
//   {"version": "1.4.0", "build": "212",
//    "releaseNotes": "https://…", "download": "https://…"}
// "version" and "download" are required; "build" (digits) and "releaseNotes"
// may be left out. Addresses must be https.
struct UpdateOffer {
    QString version;
    QString build;       // empty when the feed gives none
    QUrl releaseNotes;   // empty when the feed gives none
    QUrl download;
};

// Replies longer than this are refused: a feed is a few hundred bytes.
inline constexpr qint64 updateFeedSizeCap = 64 * 1024;

// The offer in a feed, or absent when it is not a JSON object of that shape.
std::optional<UpdateOffer> parseUpdateFeed(const QByteArray &json);

// Whether an address may be fetched or shown as a link: https with a host.
// Plain http is accepted only for a loopback host and only when
// `allowLoopbackHttp` is set (the tests serve their feeds that way).
bool isAllowedUpdateAddress(const QUrl &url, bool allowLoopbackHttp = false);

// Whether the offer is newer than the running version: a higher version, or
// the same version with a higher build number. A malformed running version
// counts as older than anything; a malformed running build as the same build.
bool isNewerThanRunning(const UpdateOffer &offer, const QString &runningVersion,
                        const QString &runningBuild);

// Automatic checks run at most once a day: due when there was no successful
// check yet, when the last one is a day old or more, or when it lies in the
// future (the clock was set back).
inline constexpr qint64 automaticCheckIntervalSeconds = 24 * 60 * 60;
bool automaticCheckDue(const std::optional<QDateTime> &lastCheck, const QDateTime &now);

} // namespace tidwick
