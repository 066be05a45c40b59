/*
 * Each getter builds its value on every read, so sliceList runs slices() again each time it is
 * read.
 */
#include "model/DiskUsage.h"

// What the screens read of a DiskUsage, in QML-friendly forms.
namespace tidwick {

QString DiskUsageSlice::kindName() const
{
    switch (kind.type) {
    case Kind::Type::category:
        return QStringLiteral("category");
    case Kind::Type::pending:
        return QStringLiteral("pending");
    case Kind::Type::purgeable:
        break;
    }
    return QStringLiteral("purgeable");
}

QString DiskUsageSlice::categoryName() const
{
    // Pending and purgeable slices give an empty string, not the placeholder other that their kind
    // holds.
    return kind.type == Kind::Type::category ? toRawValue(kind.category) : QString();
}

QVariantList DiskUsage::sliceList() const
{
    QVariantList list;
    for (const Slice &slice : slices())
        list.append(QVariant::fromValue(slice));
    return list;
}

QStringList DiskUsage::skippedNames() const
{
    QStringList names;
    // skipped is a std::set, so names come in enum order without repeats.
    for (DiskCategory category : skipped)
        names.append(toRawValue(category));
    return names;
}

} // namespace tidwick
