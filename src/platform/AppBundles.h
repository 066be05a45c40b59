#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace tidwick {

// A bundle's Contents/Info.plist (XML or binary); empty when it is missing,
// unreadable or not a dictionary.
QVariantMap readBundleInfo(const QString &bundlePath);

// "CFBundleIdentifier" when it is a string.
std::optional<QString> bundleIdentifier(const QVariantMap &info);

// The application bundles directly in each root and one level into its plain
// folders (not into packages, not through links), in listing order; bundles
// that are links are left out.
QStringList applicationBundlePaths(const QStringList &roots);

// The innermost "*.app" folder that holds `path`, if any.
std::optional<QString> enclosingApplicationBundle(const QString &path);

} // namespace tidwick
