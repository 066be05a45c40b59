#pragma once

#include "model/Enums.h"
#include "model/FileIdentity.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

namespace tidwick {

// One large file. `since` is the moment its idle age counts from.
struct LargeFile {
    Q_GADGET
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(qint64 bytes MEMBER bytes)
    Q_PROPERTY(tidwick::FileKind kind MEMBER kind)
    Q_PROPERTY(QDateTime since MEMBER since)
public:
    QString url;
    qint64 bytes = 0;
    FileKind kind = FileKind::other;
    std::optional<QDateTime> lastUsed;
    QDateTime since;
    std::optional<FileIdentity> identity = std::nullopt;  // what the search found there
    QString realPlace = QString();  // its folder with links resolved, plus its name; empty when unknown
    QList<FileIdentity> heldBy = QList<FileIdentity>();  // the folders it lies in, up to the root

    bool operator==(const LargeFile &) const = default;
};

} // namespace tidwick

Q_DECLARE_METATYPE(tidwick::LargeFile)
