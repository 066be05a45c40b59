/*
 * Opens QSettings stores in a property-list format that is registered once with QSettings.
 * QSettings calls readPlist to load the file into its map and writePlist to save that map as an
 * XML property list; both overloads use the same registered format.
 */
#include "app/SettingsFile.h"

#include "platform/Environment.h"
#include "platform/PropertyList.h"

#include <QIODevice>
#include <QStandardPaths>

namespace tidwick {
namespace {

bool readPlist(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray data = device.read(propertyListSizeCap + 1);
    // An empty read is taken as an empty store, not as a load failure, so a new or empty file
    // opens cleanly.
    if (data.isEmpty())
        return true;
    const std::optional<QVariant> root = parsePropertyList(data);
    // A parse failure, or a root that is not a dictionary, fails the load.
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return false;
    map = root->toMap();
    return true;
}

bool writePlist(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray data = toXmlPropertyList(QVariantMap(map));
    return !data.isEmpty() && device.write(data) == data.size();
}

QSettings::Format plistFormat()
{
    // The function-local static makes registerFormat run only once, however many files are opened,
    // and every call returns the same format id.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("plist"), readPlist, writePlist);
    return format;
}

} // namespace

std::unique_ptr<QSettings> openSettingsFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString path = folder + QStringLiteral("/Tidwick/") + ownBundleIdentifier + QStringLiteral(".plist");
    return openSettingsFile(path);
}

std::unique_ptr<QSettings> openSettingsFile(const QString &path)
{
    return std::make_unique<QSettings>(path, plistFormat());
}

} // namespace tidwick
