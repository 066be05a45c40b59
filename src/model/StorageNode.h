#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tidwick {

// One node of the storage map; synthetic nodes ("Other items", "System Data")
// have no url.
struct StorageNode {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 bytes MEMBER bytes)
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString url READ urlText)
    Q_PROPERTY(QVariantList children READ childList)
public:
    enum class Kind { folder, file, rest, system, systemData, pending };
    Q_ENUM(Kind)

    QString name;
    std::optional<QString> url;
    Kind kind = Kind::folder;
    qint64 bytes = 0;
    QList<StorageNode> children;

    QString urlText() const { return url.value_or(QString()); }
    // The children as QML reads them (each with its own subtree, shared).
    QVariantList childList() const;

    // The first child of that name.
    std::optional<StorageNode> child(const QString &childName) const;

    // Out of line: the recursive list needs the complete type to compare.
    bool operator==(const StorageNode &other) const;
};

} // namespace tidwick

Q_DECLARE_METATYPE(tidwick::StorageNode)
