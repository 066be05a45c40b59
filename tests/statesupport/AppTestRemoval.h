#pragma once

#include "platform/FileRemoval.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <mutex>

namespace tidwick::testing {

// A stand-in for the Trash: moves each path into a folder of the fixture
// (renamed so names never clash) or deletes it, links as links. A path it
// was told to fail stays where it is and leaves an error. Records what it
// was asked. Safe to call from the removal's worker thread.
class AppTestRemoval final : public FileRemoval
{
public:
    explicit AppTestRemoval(QString trashFolder);

    RemovalOutcome moveToTrash(const QStringList &paths) override;
    RemovalOutcome deletePermanently(const QStringList &paths) override;

    void failPath(const QString &path);
    QList<QStringList> requests() const;  // the paths of every call, in order
    QString trashFolder() const { return m_trashFolder; }

private:
    bool shouldFail(const QString &path) const;

    QString m_trashFolder;
    mutable std::mutex m_mutex;
    QSet<QString> m_failing;
    QList<QStringList> m_requests;
    int m_moved = 0;
};

} // namespace tidwick::testing
