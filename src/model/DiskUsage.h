#pragma once

#include "model/Enums.h"
#include "model/KeyValueStore.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace tidwick {

// What the disk-usage bar and its measurement sort the used space into.
enum class DiskCategory { apps, media, documents, developer, system, other };

inline constexpr std::array allDiskCategories{DiskCategory::apps,      DiskCategory::media,
                                              DiskCategory::documents, DiskCategory::developer,
                                              DiskCategory::system,    DiskCategory::other};

QString toRawValue(DiskCategory value);
template <> std::optional<DiskCategory> fromRawValue<DiskCategory>(const QString &raw);

// One segment of the disk-usage bar.
struct DiskUsageSlice {
    Q_GADGET
    Q_PROPERTY(QString id READ id)
    Q_PROPERTY(qint64 bytes MEMBER bytes)
    Q_PROPERTY(QString kind READ kindName)
    Q_PROPERTY(QString category READ categoryName)

public:
    struct Kind {
        enum class Type { category, pending, purgeable };
        Type type = Type::pending;
        DiskCategory category = DiskCategory::other;  // meaningful for `category` only

        static Kind of(DiskCategory c) { return {Type::category, c}; }
        static Kind pending() { return {Type::pending, DiskCategory::other}; }
        static Kind purgeable() { return {Type::purgeable, DiskCategory::other}; }

        bool operator==(const Kind &other) const
        {
            return type == other.type
                   && (type != Type::category || category == other.category);
        }
    };

    Kind kind;
    qint64 bytes = 0;

    // The category's raw value, "pending" or "purgeable".
    QString id() const;
    // "category", "pending" or "purgeable"; the category's raw value, or "".
    QString kindName() const;
    QString categoryName() const;
    bool operator==(const DiskUsageSlice &) const = default;
};

// The start-up volume's figures, completed category by category.
struct DiskUsage {
    Q_GADGET
    Q_PROPERTY(QString volumeName MEMBER volumeName)
    Q_PROPERTY(qint64 totalBytes MEMBER totalBytes)
    Q_PROPERTY(qint64 freeBytes MEMBER freeBytes)
    Q_PROPERTY(qint64 purgeableBytes MEMBER purgeableBytes)
    Q_PROPERTY(bool isComplete MEMBER isComplete)
    Q_PROPERTY(QStringList skipped READ skippedNames)
    Q_PROPERTY(QVariantList slices READ sliceList)

public:
    using Slice = DiskUsageSlice;

    QString volumeName = QStringLiteral("Macintosh HD");
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
    qint64 purgeableBytes = 0;
    std::optional<qint64> systemBytes;
    std::map<DiskCategory, qint64> measured;
    std::set<DiskCategory> skipped;
    bool isComplete = false;

    // The bar's segments in drawing order: the measured categories (scaled
    // down to fit beside the system), system, other or pending, purgeable.
    QList<Slice> slices() const;
    QVariantList sliceList() const;
    QStringList skippedNames() const;

    // The cached copy of the last complete measurement ("lastDiskUsage").
    // Saving an incomplete value does nothing.
    void save(KeyValueStore &store) const;
    static std::optional<DiskUsage> load(const KeyValueStore &store);

    bool operator==(const DiskUsage &) const = default;
};

inline const QString lastDiskUsageKey = QStringLiteral("lastDiskUsage");

// The stored JSON form. Decoding is strict: a missing or mistyped member, a
// malformed "measured" array, an unknown category or a byte count that is
// negative or over 2^53 makes it fail.
QByteArray encodeDiskUsage(const DiskUsage &usage);
std::optional<DiskUsage> decodeDiskUsage(const QByteArray &json);

} // namespace tidwick
