/*
 * Turns the update feed's JSON into an UpdateOffer, refusing the whole feed when any member has
 * the wrong type or an address that is not allowed. isAllowedUpdateAddress is the one gate for
 * both the feed's own address and the addresses inside it. isNewerThanRunning and
 * automaticCheckDue are the two decisions an updater makes with an offer and a stored check date.
 */
#include "app/UpdateFeed.h"

#include "app/Version.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>

namespace tidwick {
namespace {

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// An optional address member: absent is fine, anything else must be allowed.
std::optional<QUrl> addressMember(const QJsonObject &object, const QString &key, bool required)
{
    const QJsonValue value = object.value(key);
    // A required member that is absent is undefined, so it fails the string test below; an absent
    // optional one becomes the empty QUrl that UpdateOffer treats as "none".
    if (value.isUndefined() && !required)
        return QUrl();
    if (!value.isString())
        return std::nullopt;
    const QUrl url(value.toString(), QUrl::StrictMode);
    // Called with allowLoopbackHttp left false, so addresses inside a feed must be https even when
    // the feed itself was fetched from loopback http.
    if (!isAllowedUpdateAddress(url))
        return std::nullopt;
    return url;
}

std::optional<QString> buildMember(const QJsonObject &object)
{
    const QJsonValue value = object.value(QLatin1String("build"));
    if (value.isUndefined())
        return QString();
    // The build must read as a version yet hold no dot, so it is a single component: "212" passes,
    // "2.1" is refused.
    if (!value.isString() || !parseVersion(value.toString()) || value.toString().contains(u'.'))
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<UpdateOffer> parseUpdateFeed(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse error and a top-level array are both refused.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    const QJsonValue version = object.value(QLatin1String("version"));
    if (!version.isString() || !parseVersion(version.toString()))
        return std::nullopt;
    const auto build = buildMember(object);
    const auto notes = addressMember(object, QStringLiteral("releaseNotes"), false);
    const auto download = addressMember(object, QStringLiteral("download"), true);
    // One bad member refuses the whole feed; there is no partial offer.
    if (!build || !notes || !download)
        return std::nullopt;
    return UpdateOffer{version.toString(), *build, *notes, *download};
}

bool isAllowedUpdateAddress(const QUrl &url, bool allowLoopbackHttp)
{
    // A URL without a host, such as "https:/path", is refused, as is one carrying a user name or
    // password.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return allowLoopbackHttp && scheme == QLatin1String("http") && isLoopback(url.host());
}

bool isNewerThanRunning(const UpdateOffer &offer, const QString &runningVersion,
                        const QString &runningBuild)
{
    // compareVersions gives no order when either side can't be read; then a readable offer wins,
    // so a malformed running version counts as older.
    const std::optional<int> order = compareVersions(offer.version, runningVersion);
    if (!order)
        return parseVersion(offer.version).has_value();
    if (*order != 0)
        return *order > 0;
    // With the versions equal and no build in the feed there is nothing to compare, so no update
    // is offered.
    if (offer.build.isEmpty())
        return false;
    // Without a readable running build there is no telling; don't offer the same version.
    return compareVersions(offer.build, runningBuild).value_or(0) > 0;
}

bool automaticCheckDue(const std::optional<QDateTime> &lastCheck, const QDateTime &now)
{
    // No stored date, or an invalid one, makes a check due at once.
    if (!lastCheck || !lastCheck->isValid())
        return true;
    // For example, a check 23 hours ago gives 82800 < 86400 and is not due; a negative gap means
    // the clock went back and counts as due.
    const qint64 elapsed = lastCheck->secsTo(now);
    return elapsed < 0 || elapsed >= automaticCheckIntervalSeconds;
}

} // namespace tidwick
