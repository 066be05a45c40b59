#pragma once

#include "platform/FreedesktopTrash.h"

#include <functional>

namespace tidwick::testing {

// The real Trash with chosen moments of a removal handed to the test: each
// time the removal's records are on the disk (`synced`, counted from 1,
// just before the moves they cover), and once its moves are over
// (`moved`, before the caller hears of them). Unset hooks do nothing.
class HookedTrash final : public FileRemoval
{
public:
    explicit HookedTrash(const QString &dataHome) : m_trash(dataHome) {}

    std::function<void(int sync)> synced;
    std::function<void()> moved;

    using FileRemoval::deletePermanently;
    using FileRemoval::moveToTrash;
    RemovalOutcome moveToTrash(const QList<RemovalTarget> &targets, const QStringList &ignoredFolders,
                               const MoveObserver &observer, const RecordSync &recordSync) override;
    RemovalOutcome deletePermanently(const QList<RemovalTarget> &targets, const QStringList &ignoredFolders) override
    {
        return m_trash.deletePermanently(targets, ignoredFolders);
    }
    PutBackResult putBack(const QString &trashPath, const QString &originalPath) override
    {
        return m_trash.putBack(trashPath, originalPath);
    }
    bool holds(const QString &trashPath, const QString &originalPath) override
    {
        return m_trash.holds(trashPath, originalPath);
    }
    void forgetUnmoved(const QString &trashPath, const QString &originalPath) override
    {
        m_trash.forgetUnmoved(trashPath, originalPath);
    }
    bool rewriteEmptiedRecord(const QString &trashPath, const QString &originalPath,
                              const QDateTime &deletedAt) override
    {
        return m_trash.rewriteEmptiedRecord(trashPath, originalPath, deletedAt);
    }
    QString trashFilesFolder() override { return m_trash.trashFilesFolder(); }

private:
    FreedesktopTrash m_trash;
};

} // namespace tidwick::testing
