#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace tidwick {

// Reads XML and binary property lists into QVariant trees: dictionaries
// become QVariantMap, arrays QVariantList, integers qint64, reals double,
// dates QDateTime (UTC), data QByteArray. Anything malformed or over the size
// cap reads as absent; nothing here can crash on a hostile file.
inline constexpr qint64 propertyListSizeCap = 16 * 1024 * 1024;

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
