#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>

namespace tidwick::testing {

// A file manager for a private bus that remembers what it was asked to show.
// Safe to serve from a thread of its own while the test reads it.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // The URIs of each call, in order, and the startup ids that came with them.
    QList<QStringList> shown() const;
    QStringList startupIds() const;

signals:
    void called();

public slots:
    void ShowItems(const QStringList &uris, const QString &startupId);
    void ShowFolders(const QStringList &uris, const QString &startupId);

private:
    void remember(const QStringList &uris, const QString &startupId);

    mutable QMutex m_mutex;
    QList<QStringList> m_shown;
    QStringList m_startupIds;
};

} // namespace tidwick::testing
