#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <mutex>
#include <optional>

namespace tidwick {

// One running application: a process whose executable lies inside an
// application bundle.
struct RunningApplication {
    qint64 pid = 0;
    QString bundlePath;  // the innermost bundle: a nested helper's own
    std::optional<QString> bundleID;

    bool operator==(const RunningApplication &) const = default;
};

// The path of the executable a process runs, read from its folder of /proc
// ("/proc/<pid>"); absent when the link cannot be read.
std::optional<QString> processExecutable(const QString &processFolder);

// The applications of the current user that are running now.
class RunningApplications
{
public:
    virtual ~RunningApplications() = default;
    virtual QList<RunningApplication> applications() const = 0;

    // The bundle identifiers of every running application that has one.
    QSet<QString> bundleIdentifiers() const;
};

// Reads /proc: processes of our real user whose executable lies inside an
// "*.app" folder, the identifier from that bundle's Info.plist.
class ProcessRunningApplications final : public RunningApplications
{
public:
    explicit ProcessRunningApplications(QString procRoot = QStringLiteral("/proc"));
    QList<RunningApplication> applications() const override;

private:
    QString m_procRoot;
};

// A fixed list for tests. A test may change it while the state reads it
// on another thread.
class FakeRunningApplications final : public RunningApplications
{
public:
    FakeRunningApplications() = default;
    explicit FakeRunningApplications(QList<RunningApplication> apps) : m_apps(std::move(apps)) {}
    QList<RunningApplication> applications() const override
    {
        const std::lock_guard lock(m_mutex);
        return m_apps;
    }
    void setApplications(QList<RunningApplication> apps)
    {
        const std::lock_guard lock(m_mutex);
        m_apps = std::move(apps);
    }

private:
    mutable std::mutex m_mutex;
    QList<RunningApplication> m_apps;
};

} // namespace tidwick
