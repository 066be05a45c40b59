#pragma once

#include "model/FileIdentity.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

namespace tidwick {

// One file or folder an application keeps around the Mac.
struct AppPart {
    Q_GADGET
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(qint64 bytes MEMBER bytes)
    Q_PROPERTY(bool isUnreadable MEMBER isUnreadable)
public:
    QString kind;
    QString url;
    qint64 bytes = 0;
    bool isUnreadable = false;
    std::optional<FileIdentity> identity = std::nullopt;  // what the reader measured there
    QString realPlace = QString();  // its folder with links resolved, plus its name; empty when unknown
    QList<FileIdentity> heldBy = QList<FileIdentity>();  // the folders it lies in, up to the root

    bool operator==(const AppPart &) const = default;
};

inline const QString launchAgentsKind = QStringLiteral("Launch Agents");

// One application bundle with everything it keeps.
struct InstalledApp {
    Q_GADGET
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(double sizeMB READ sizeMB)
    Q_PROPERTY(bool hasLaunchAgents READ hasLaunchAgents)
public:
    QString url;
    std::optional<QString> bundleID;
    QString name;
    QString version;
    std::optional<QDateTime> lastUsed;
    QList<AppPart> parts;

    double sizeMB() const;
    bool hasLaunchAgents() const;

    bool operator==(const InstalledApp &) const = default;
};

} // namespace tidwick

Q_DECLARE_METATYPE(tidwick::InstalledApp)
