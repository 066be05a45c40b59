#pragma once

#include "platform/HistoryWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <sys/stat.h>

namespace tidwick {

// The history store's files as they are read: a small index of the entries
// and one file of pairs per entry that moved anything. For the store and
// the tools that try its readers.

inline const QString historyIndexName = QStringLiteral("index.json");
inline const QString historyAsideSuffix = QStringLiteral(".damaged");
inline const QByteArray historyPairsMagic = QByteArrayLiteral("TWPAIRS1");

QString historyIdText(const QUuid &id);

// "<id>.<generation>.pairs": a name of ours, never a path.
std::optional<quint64> pairsGeneration(const QString &name);

// A pairs file's modification time as the index records it.
QString modifiedText(const struct stat &st);

// Set aside under a name the store never reads nor tidies away.
void setAside(const QString &folder, const QString &name);

QStringList folderFiles(const QString &folder);

// The store's folder, locked against other processes' saves, and against
// any start looking for journals while one is being made, while this lives.
// Another process's save takes a moment; one that holds the lock for
// longer than a few seconds is stuck, and this one is not held.
class HistoryFolderLock
{
public:
    explicit HistoryFolderLock(const QString &folder);
    ~HistoryFolderLock();
    HistoryFolderLock(const HistoryFolderLock &) = delete;
    HistoryFolderLock &operator=(const HistoryFolderLock &) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// One entry of the index as the files hold it.
struct IndexEntry {
    QUuid id;
    QDateTime date;
    QString file;  // empty when the entry moved nothing
    QJsonObject object;
};

// Reads none of the entry's pairs: what the index says of them is known before.
QJsonObject indexObject(const HistoryWriter::Stored &stored);

// The index's entries in their order; none when it does not read at all.
std::optional<QList<QJsonValue>> readIndex(const QString &folder);

// An entry's id, date and file, when they read.
std::optional<IndexEntry> indexEntry(const QJsonValue &value);

// The entry as the index describes it, its pairs file looked at (a plain
// file of ours of the size and time the index gives) but its pairs read
// only when first asked for: damage that shows then leaves the map damaged
// and sets its file aside. None when the entry or its file is damaged.
std::optional<HistoryWriter::Stored> readEntry(const QString &folder, const IndexEntry &index, qint64 cap);

} // namespace tidwick
