#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace tidwick {

// Reads XML and binary property lists into QVariant trees: dictionaries
// become QVariantMap, arrays QVariantList, integers qint64, reals double,
// dates QDateTime (UTC), data QByteArray. Anything malformed (a string or
// key holding NUL, nesting deeper than the limit among it) or over the size
// cap reads as absent; nothing here can crash on a hostile file. A date
// outside the years 1970-9999 reads as a null QVariant.
inline constexpr qint64 propertyListSizeCap = 16 * 1024 * 1024;
inline constexpr int propertyListDepthLimit = 256;  // containers below the root

std::optional<QVariant> parsePropertyList(const QByteArray &data);
std::optional<QVariant> readPropertyList(const QString &path, qint64 maxBytes = propertyListSizeCap);

// The root dictionary of a property-list file, absent when the root is not one.
std::optional<QVariantMap> readPropertyListDictionary(const QString &path);

// Typed lookups that treat a wrongly typed value as absent.
std::optional<QString> stringValue(const QVariantMap &map, const QString &key);
std::optional<QDateTime> dateValue(const QVariantMap &map, const QString &key);

// XML form of a QVariant tree, for the settings store and fixtures.
QByteArray toXmlPropertyList(const QVariant &value);
QByteArray toBinaryPropertyList(const QVariant &value);

} // namespace tidwick
