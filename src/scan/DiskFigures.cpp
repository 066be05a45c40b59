/*
 * Measures disk use for the disk overview: which home and root folders stand for each category,
 * and how many bytes the start-up system's non-data volumes hold. The system figure comes from
 * running the disk utility's "apfs list -plist" and parsing its property list. The parse keeps
 * only arrays of dictionaries and strings, picks the container holding the start-up device, and
 * sums CapacityInUse over that container's volumes that lack the "Data" role. Any malformed level,
 * a failed run or a non-zero exit gives no figure rather than a partial one.
 */
#include "scan/DiskFigures.h"

#include "platform/PropertyList.h"
#include "platform/ToolRunner.h"
#include "platform/VolumeFigures.h"

#include <QVariantMap>

namespace tidwick {

namespace {

// Folders relative to the home folder that the developer category measures, each joined with
// homePath in this order.
const char *const developerFolders[] = {
    "Library/Developer", "Library/Android", ".android", ".gradle", ".m2",        ".npm",
    ".pnpm-store",       ".bun",            ".yarn",    ".cargo",  ".rustup",    ".cocoapods",
    ".pub-cache",        "go"};

// An array whose every element is a dictionary, else absent.
std::optional<QList<QVariantMap>> dictionaries(const QVariant &value)
{
    // A value that is not a list is absent, not an empty list, so callers can tell a missing key
    // from an empty array.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QVariantMap> result;
    for (const QVariant &element : value.toList()) {
        // One non-dictionary element rejects the whole array rather than being skipped.
        if (element.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        result.append(element.toMap());
    }
    return result;
}

// An array whose every element is a string, else empty.
QStringList strings(const QVariant &value)
{
    // Unlike dictionaries, failure here is an empty list, which reads the same as having no roles.
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QStringList result;
    for (const QVariant &element : value.toList()) {
        if (element.typeId() != QMetaType::QString)
            return {};
        result.append(element.toString());
    }
    return result;
}

QList<QVariantMap> volumesOf(const QVariantMap &container)
{
    // A missing or malformed Volumes array counts as a container with no volumes.
    return dictionaries(container.value(QStringLiteral("Volumes"))).value_or(QList<QVariantMap>());
}

QStringList rolesOf(const QVariantMap &volume)
{
    return strings(volume.value(QStringLiteral("Roles")));
}

bool hasSystemVolume(const QVariantMap &container)
{
    for (const QVariantMap &volume : volumesOf(container))
        if (rolesOf(volume).contains(QStringLiteral("System")))
            return true;
    return false;
}

// Integer forms are taken as they are; a double is truncated toward zero, so 1.9 gives 1; any
// other type, or a missing key, counts as 0 bytes.
qint64 capacityInUse(const QVariantMap &volume)
{
    const QVariant value = volume.value(QStringLiteral("CapacityInUse"));
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::Double:
        return qint64(value.toDouble());
    default:
        return 0;
    }
}

} // namespace

QStringList diskCategoryFolders(DiskCategory category, const Environment &env)
{
    switch (category) {
    case DiskCategory::apps:
        // Both the shared /Applications under the environment's root and the user's own
        // Applications folder.
        return {env.rootPath(QStringLiteral("/Applications")), env.homePath(QStringLiteral("Applications"))};
    case DiskCategory::media:
        return {env.homePath(QStringLiteral("Pictures")), env.homePath(QStringLiteral("Movies"))};
    case DiskCategory::documents:
        return {env.homePath(QStringLiteral("Documents")), env.homePath(QStringLiteral("Desktop")),
                env.homePath(QStringLiteral("Downloads"))};
    case DiskCategory::developer: {
        QStringList folders;
        for (const char *folder : developerFolders)
            folders.append(env.homePath(QLatin1String(folder)));
        return folders;
    }
    // These categories have no folders of their own, so they fall through to the empty list.
    case DiskCategory::system:
    case DiskCategory::other:
        break;
    }
    return {};
}

std::optional<qsizetype> chooseSystemContainer(const QVariantList &containers,
                                               const std::optional<QString> &deviceName)
{
    // Elements that are not dictionaries become empty maps, which have no volumes and so are never
    // chosen, while indices still match the input list.
    QList<QVariantMap> maps;
    for (const QVariant &container : containers)
        maps.append(container.toMap());
    if (deviceName) {
        for (qsizetype i = 0; i < maps.size(); ++i) {
            const QVariant reference = maps.at(i).value(QStringLiteral("ContainerReference"));
            // The "s" after the reference keeps disk1 from matching disk10s1: "disk10s1" does not
            // start with "disk1s", whereas "disk1s5" does.
            if (reference.typeId() == QMetaType::QString
                && deviceName->startsWith(reference.toString() + QLatin1Char('s'))
                && hasSystemVolume(maps.at(i)))
                return i;
        }
    }
    // With no device name, or no container matching it, the first container holding a System-role
    // volume wins.
    for (qsizetype i = 0; i < maps.size(); ++i)
        if (hasSystemVolume(maps.at(i)))
            return i;
    return std::nullopt;
}

std::optional<qint64> systemVolumesBytesInListing(const QByteArray &listing,
                                                  const std::optional<QString> &deviceName)
{
    const auto root = parsePropertyList(listing);
    // A listing that fails to parse, is not a dictionary, or is an empty dictionary gives no
    // figure.
    if (!root || root->typeId() != QMetaType::QVariantMap || root->toMap().isEmpty())
        return std::nullopt;
    const QVariant containersValue = root->toMap().value(QStringLiteral("Containers"));
    // Containers must be a non-empty array whose every element is a dictionary; otherwise the
    // whole listing is rejected.
    if (!dictionaries(containersValue) || containersValue.toList().isEmpty())
        return std::nullopt;
    const QVariantList containers = containersValue.toList();
    const auto chosen = chooseSystemContainer(containers, deviceName);
    if (!chosen)
        return std::nullopt;
    qint64 sum = 0;
    // Every volume of the chosen container without the Data role counts, including ones with no
    // roles at all.
    for (const QVariantMap &volume : volumesOf(containers.at(*chosen).toMap()))
        if (!rolesOf(volume).contains(QStringLiteral("Data")))
            sum += capacityInUse(volume);
    return sum;
}

std::optional<qint64> systemVolumesBytes(const Environment &env)
{
    const auto result = runTool(env.diskutilPath,
                                {QStringLiteral("apfs"), QStringLiteral("list"), QStringLiteral("-plist")},
                                diskUtilityTimeLimitSeconds);
    // A missing tool, a run past the time limit or a non-zero exit status all give no figure.
    if (!result || result->status != 0)
        return std::nullopt;
    return systemVolumesBytesInListing(result->output, startupDeviceName());
}

} // namespace tidwick
