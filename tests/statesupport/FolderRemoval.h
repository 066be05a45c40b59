#pragma once

#include "platform/FileRemoval.h"

#include <QMutex>
#include <QSet>
#include <QString>

namespace tidwick::testing {

// A stand-in for the Trash: moves each path into one folder of the fixture
// (keeping its name, numbered when taken) or deletes it. A path the test
// marks as failing stays where it is and leaves an error.
class FolderRemoval final : public FileRemoval
{
public:
    explicit FolderRemoval(QString trashFolder);

    RemovalOutcome moveToTrash(const QStringList &paths) override;
    RemovalOutcome deletePermanently(const QStringList &paths) override;

    // The path stays; unless `silently`, the removal reports an error.
    void failPath(const QString &path, bool silently = false);
    QString trashFolder() const { return m_trashFolder; }
    int calls() const;

private:
    bool fails(const QString &path) const;
    void noteFailure(RemovalOutcome &outcome, const QString &path) const;

    const QString m_trashFolder;
    mutable QMutex m_mutex;
    QSet<QString> m_failing;
    QSet<QString> m_silent;
    int m_calls = 0;
};

} // namespace tidwick::testing
