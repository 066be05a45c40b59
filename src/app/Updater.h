#pragma once

#include "model/KeyValueStore.h"

#include "app/FeedFetch.h"
#include "platform/Clock.h"
#include "platform/SettingsURL.h"

#include <QObject>
#include <QTimer>
#include <memory>

class QNetworkAccessManager;

namespace tidwick {

struct UpdaterConfig {
    QUrl feed;  // empty: checks are off and canCheckNow stays false
    QString runningVersion;
    QString runningBuild;
    FeedLimits limits;
    int automaticCheckPollMs = 60 * 60 * 1000;  // how often "is a check due?" is asked

    // The feed address, version and build this application was built with.
    static UpdaterConfig fromBuild();
};

// The one update component of the process, on the main thread. It reads a
// JSON feed (see UpdateFeed.h), compares versions and reports what it found
// through `outcome…` for the update dialog. It never downloads or installs
// anything: "Download" opens the feed's download address in the browser.
// Its two settings live in the settings store under its own keys and are
// written on every assignment; the last successful check's date is stored
// too. A failed check writes nothing. `downloadsAutomatically` is kept as a
// setting only: with nothing ever downloaded, it changes nothing here.
class Updater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canCheckNow READ canCheckNow NOTIFY canCheckNowChanged)
    // Why this build can't check at all; empty when it can.
    Q_PROPERTY(QString unavailableReason READ unavailableReason CONSTANT)
    Q_PROPERTY(bool checksAutomatically READ checksAutomatically WRITE setChecksAutomatically
                   NOTIFY checksAutomaticallyChanged)
    Q_PROPERTY(bool downloadsAutomatically READ downloadsAutomatically
                   WRITE setDownloadsAutomatically NOTIFY downloadsAutomaticallyChanged)
    // Whether the two settings' toggles can be changed: never in a build
    // that can't check; downloads only while checks are automatic.
    Q_PROPERTY(bool canChooseChecks READ canChooseChecks CONSTANT)
    Q_PROPERTY(bool canChooseDownloads READ canChooseDownloads NOTIFY checksAutomaticallyChanged)
    // What the update dialog shows; `showsOutcome` is false while there is nothing to show.
    Q_PROPERTY(bool showsOutcome READ showsOutcome NOTIFY outcomeChanged)
    Q_PROPERTY(QString outcomeTitle READ outcomeTitle NOTIFY outcomeChanged)
    Q_PROPERTY(QString outcomeMessage READ outcomeMessage NOTIFY outcomeChanged)
    Q_PROPERTY(bool offersDownload READ offersDownload NOTIFY outcomeChanged)
    Q_PROPERTY(bool hasReleaseNotes READ hasReleaseNotes NOTIFY outcomeChanged)

public:
    Updater(KeyValueStore &store, UpdaterConfig config, std::shared_ptr<const Clock> clock,
            UrlOpener openUrl, QObject *parent = nullptr);
    ~Updater() override;

    bool canCheckNow() const { return m_feedAllowed && !m_fetch; }
    QString unavailableReason() const;
    bool isChecking() const { return m_fetch != nullptr; }
    // A build that can't check reads both settings as off and leaves what
    // is stored alone, for a build that can.
    bool checksAutomatically() const { return m_feedAllowed && m_checksAutomatically; }
    void setChecksAutomatically(bool on);
    bool downloadsAutomatically() const { return m_feedAllowed && m_downloadsAutomatically; }
    void setDownloadsAutomatically(bool on);
    bool canChooseChecks() const { return m_feedAllowed; }
    bool canChooseDownloads() const { return checksAutomatically(); }
    std::optional<QDateTime> lastCheckDate() const;

    // A check the user asked for: its outcome is always shown. Does nothing
    // while canCheckNow is false.
    Q_INVOKABLE void checkNow();

    // Starts the automatic checks: one now when due, then the question is
    // asked again every poll period. Automatic checks show only a newer version.
    void start();
    // Starts a silent check when checks are automatic and one is due.
    bool checkAutomaticallyIfDue();

    // Shows what a check found, as a finished manual check does.
    void present(const FeedResult &result);

    bool showsOutcome() const { return m_outcome != Outcome::none; }
    QString outcomeTitle() const;
    QString outcomeMessage() const;
    bool offersDownload() const { return m_outcome == Outcome::updateAvailable; }
    bool hasReleaseNotes() const { return offersDownload() && !m_offer.releaseNotes.isEmpty(); }

    Q_INVOKABLE void dismissOutcome();
    // Opens the offer's download (or release-notes) address; the dialog closes after a download.
    Q_INVOKABLE void openDownload();
    Q_INVOKABLE void openReleaseNotes();

signals:
    void canCheckNowChanged();
    void checksAutomaticallyChanged();
    void downloadsAutomaticallyChanged();
    void outcomeChanged();
    void checkFinished();

private:
    enum class Outcome { none, upToDate, updateAvailable, failed };

    void startCheck(bool manual);
    void finishCheck(const FeedResult &result, bool manual);
    bool isNewer(const UpdateOffer &offer) const;
    void setOutcome(Outcome outcome);
    QString runningVersionText() const;

    KeyValueStore &m_store;
    const UpdaterConfig m_config;
    const std::shared_ptr<const Clock> m_clock;
    const UrlOpener m_openUrl;
    const bool m_feedAllowed;
    bool m_checksAutomatically = false;
    bool m_downloadsAutomatically = false;
    QNetworkAccessManager *m_network = nullptr;
    FeedFetch *m_fetch = nullptr;
    QTimer m_poll;
    Outcome m_outcome = Outcome::none;
    UpdateOffer m_offer;
    FeedFailure m_failure = FeedFailure::badReply;
};

// The component's keys in the settings store.
inline const QString updaterChecksAutomaticallyKey = QStringLiteral("updaterChecksAutomatically");
inline const QString updaterDownloadsAutomaticallyKey = QStringLiteral("updaterDownloadsAutomatically");
inline const QString updaterLastCheckKey = QStringLiteral("updaterLastCheckDate");

} // namespace tidwick
