#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace tidwick {

// The file behind the settings store, read and written without ever
// blocking on it or replacing anything that is not a plain file.

// What the settings path holds when the store opens it.
struct SettingsFileState {
    enum class Kind {
        absent,   // nothing yet: written on the first change
        regular,  // a plain file, or a link to one
        other,    // a FIFO, device, socket, folder or dangling link: never read or written
    };
    Kind kind = Kind::absent;
    QString writePath;  // where changes go (a link's target); empty for `other`
    std::optional<QVariantMap> values;  // none when the file did not read
};

// Whole files the store reads at most: a settings file written before the
// history moved out could hold megabytes of it.
inline constexpr qint64 settingsFileSizeCap = 512 * 1024 * 1024;

// Opens without blocking (O_NONBLOCK: a FIFO must not hang the start) and
// reads only a regular file. The root must be a property-list dictionary.
SettingsFileState readSettingsFile(const QString &path);

// The data members of an XML property list's root dictionary, taken out of
// `xml`: the rest then parses under the property-list size cap however large
// they grew (the sweep history once lived in the settings).
QVariantMap takeRootData(QByteArray &xml);

// Replaces the file at `path` with `values` in one rename, after the bytes
// are on disk; refuses when something other than a plain file stands there.
bool writeSettingsFile(const QString &path, const QVariantMap &values);

// Why nothing can be written beside the settings file at `path` (its folder
// can't be made, or takes no new file), as the end of a sentence; empty when
// a file can be written there. Tries it: touches the disk.
QString settingsSaveProblem(const QString &path);

} // namespace tidwick
