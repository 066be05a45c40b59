/*
 * Runs update checks one at a time, where a live FeedFetch in m_fetch both marks a check as
 * running and blocks a second one. start checks once if due and then polls on a timer. checkNow
 * asks directly, and each check ends in finishCheck, which stores the date only on success and
 * decides whether to present. Presenting sets the outcome that outcomeTitle, outcomeMessage and
 * the download and release-notes actions read. The two settings are kept in the key-value store
 * and ignored while the build's feed address is not allowed.
 */
#include "app/Updater.h"

#include "app/BuildSettings.h"

#include <QNetworkAccessManager>

namespace tidwick {
namespace {

// A stored Boolean counts only when it was stored as one.
bool storedBool(const KeyValueStore &store, const QString &key, bool fallback)
{
    // A value stored as another type, such as the string "true", falls back instead of being
    // converted.
    const QVariant value = store.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

void write(KeyValueStore &store, const QString &key, const QVariant &value)
{
    store.setValue(key, value);
}

QString versionWithBuild(const QString &version, const QString &build)
{
    // "1.4.0" with build "212" gives "1.4.0 (212)"; with no build, just "1.4.0".
    return build.isEmpty() ? version : QStringLiteral("%1 (%2)").arg(version, build);
}

QString failureSentence(FeedFailure failure)
{
    switch (failure) {
    case FeedFailure::unreachable:
        return QStringLiteral("The update server can’t be reached. Check your internet connection and try again.");
    case FeedFailure::timedOut:
        return QStringLiteral("The update server didn’t answer in time. Try again later.");
    case FeedFailure::badReply:
        // badReply, and any value not listed, reach the sentence after the switch.
        break;
    }
    return QStringLiteral("The update server’s answer couldn’t be read. Try again later.");
}

} // namespace

QString Updater::unavailableReason() const
{
    if (m_feedAllowed)
        return {};
    // An empty feed and a non-https feed are the two ways m_feedAllowed ends up false.
    if (m_config.feed.isEmpty())
        return QStringLiteral("This build has no update feed, so it can’t check for updates.");
    return QStringLiteral("This build’s update feed is not an https address, so it can’t check for updates.");
}

UpdaterConfig UpdaterConfig::fromBuild()
{
    UpdaterConfig config;
    // An empty build setting gives an empty URL, which isAllowedUpdateAddress refuses for lacking
    // a host.
    config.feed = QUrl(QString::fromUtf8(build::updateFeedUrl), QUrl::StrictMode);
    config.runningVersion = QString::fromUtf8(build::version);
    config.runningBuild = QString::fromUtf8(build::buildNumber);
    return config;
}

// m_feedAllowed is initialised from m_config, which works only because m_config is declared before
// it in the class.
Updater::Updater(KeyValueStore &store, UpdaterConfig config, std::shared_ptr<const Clock> clock,
                 UrlOpener openUrl, QObject *parent)
    : QObject(parent),
      m_store(store),
      m_config(std::move(config)),
      m_clock(std::move(clock)),
      m_openUrl(std::move(openUrl)),
      m_feedAllowed(isAllowedUpdateAddress(m_config.feed, m_config.limits.allowLoopbackHttp)),
      m_checksAutomatically(storedBool(store, updaterChecksAutomaticallyKey, false)),
      m_downloadsAutomatically(storedBool(store, updaterDownloadsAutomaticallyKey, false))
{
    // The timer is only configured here; start is what runs it.
    m_poll.setInterval(m_config.automaticCheckPollMs);
    connect(&m_poll, &QTimer::timeout, this, &Updater::checkAutomaticallyIfDue);
}

Updater::~Updater()
{
    // Abandon a running check before the network goes, so that it reports nothing.
    delete m_fetch;
}

void Updater::setChecksAutomatically(bool on)
{
    // A build that can't check ignores the assignment and leaves the stored value for a build that
    // can.
    if (!m_feedAllowed)
        return;
    const bool changed = on != m_checksAutomatically;
    m_checksAutomatically = on;
    if (changed)
        emit checksAutomaticallyChanged();
    // The store is written on every call, changed or not; the signal goes out only on a change.
    write(m_store, updaterChecksAutomaticallyKey, on);
}

void Updater::setDownloadsAutomatically(bool on)
{
    if (!m_feedAllowed)
        return;
    const bool changed = on != m_downloadsAutomatically;
    m_downloadsAutomatically = on;
    if (changed)
        emit downloadsAutomaticallyChanged();
    write(m_store, updaterDownloadsAutomaticallyKey, on);
}

std::optional<QDateTime> Updater::lastCheckDate() const
{
    // Only a valid QDateTime counts; anything else reads as never checked, which makes an
    // automatic check due.
    const QVariant value = m_store.value(updaterLastCheckKey);
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return std::nullopt;
    return value.toDateTime();
}

void Updater::checkNow()
{
    // canCheckNow is false while a fetch runs, so repeated requests start no second check.
    if (canCheckNow())
        startCheck(true);
}

void Updater::start()
{
    checkAutomaticallyIfDue();
    m_poll.start();
}

bool Updater::checkAutomaticallyIfDue()
{
    // Only successful checks store a date, so after a failed check the next poll finds a check due
    // again.
    if (!m_checksAutomatically || !canCheckNow() || !automaticCheckDue(lastCheckDate(), m_clock->now()))
        return false;
    startCheck(false);
    return true;
}

void Updater::startCheck(bool manual)
{
    // The network manager is made on the first check and reused for later ones.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_fetch = new FeedFetch(*m_network, m_config.feed, m_config.limits,
                            [this, manual](const FeedResult &result) { finishCheck(result, manual); },
                            this);
    // Emitted after m_fetch is set, so listeners already read canCheckNow as false.
    emit canCheckNowChanged();
}

void Updater::finishCheck(const FeedResult &result, bool manual)
{
    // deleteLater, because this runs from the fetch's own callback.
    m_fetch->deleteLater();
    m_fetch = nullptr;
    if (result.offer)
        write(m_store, updaterLastCheckKey, m_clock->now());
    emit canCheckNowChanged();
    // A manual check always shows its result; an automatic one shows only a newer offer, so
    // failures and same-version replies stay silent.
    if (manual || (result.offer && isNewer(*result.offer)))
        present(result);
    emit checkFinished();
}

bool Updater::isNewer(const UpdateOffer &offer) const
{
    return isNewerThanRunning(offer, m_config.runningVersion, m_config.runningBuild);
}

void Updater::present(const FeedResult &result)
{
    if (!result.offer) {
        // The failure is kept for outcomeMessage's sentence.
        m_failure = result.failure;
        setOutcome(Outcome::failed);
        return;
    }
    m_offer = *result.offer;
    // A manual check that finds the running version or an older one reports upToDate.
    setOutcome(isNewer(m_offer) ? Outcome::updateAvailable : Outcome::upToDate);
}

void Updater::setOutcome(Outcome outcome)
{
    m_outcome = outcome;
    emit outcomeChanged();
}

QString Updater::runningVersionText() const
{
    return versionWithBuild(m_config.runningVersion, m_config.runningBuild);
}

QString Updater::outcomeTitle() const
{
    switch (m_outcome) {
    case Outcome::none:
        break;
    case Outcome::upToDate:
        return QStringLiteral("Tidwick is up to date.");
    case Outcome::updateAvailable:
        return QStringLiteral("A new version of Tidwick is available.");
    case Outcome::failed:
        return QStringLiteral("Tidwick couldn’t check for updates.");
    }
    // Outcome::none has no title, so the dialog reads an empty string.
    return {};
}

QString Updater::outcomeMessage() const
{
    switch (m_outcome) {
    case Outcome::none:
        break;
    case Outcome::upToDate:
        return QStringLiteral("Version %1 is the newest version available.").arg(runningVersionText());
    case Outcome::updateAvailable:
        return QStringLiteral("Tidwick %1 is out; you have %2. Download it from the web site and "
                              "install it in place of this one.")
            .arg(versionWithBuild(m_offer.version, m_offer.build), runningVersionText());
    case Outcome::failed:
        return failureSentence(m_failure);
    }
    return {};
}

void Updater::dismissOutcome()
{
    if (m_outcome != Outcome::none)
        setOutcome(Outcome::none);
}

void Updater::openDownload()
{
    // Only an available update offers a download.
    if (!offersDownload())
        return;
    if (m_openUrl)
        m_openUrl(m_offer.download);
    // Dismissing the outcome is what closes the dialog after the browser is asked to open the
    // address.
    dismissOutcome();
}

void Updater::openReleaseNotes()
{
    // The dialog stays open here, unlike after a download.
    if (hasReleaseNotes() && m_openUrl)
        m_openUrl(m_offer.releaseNotes);
}

} // namespace tidwick
