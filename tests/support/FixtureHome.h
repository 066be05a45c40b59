#pragma once

#include "platform/Environment.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace tidwick::testing {

// A small Mac-like tree: a system root holding Applications/, Library/ and
// Users/<name>/ with the usual Library folders. Files are written with real
// data so they have allocated blocks; dates are set exactly.
class FixtureHome
{
public:
    // In a fresh temporary folder, removed with the fixture (names that are
    // not UTF-8 too).
    FixtureHome();
    ~FixtureHome();
    // In the given folder, which is kept (the sample home).
    explicit FixtureHome(const QString &rootFolder);

    bool isValid() const { return !m_root.isEmpty(); }
    QString root() const { return m_root; }
    QString home() const { return m_home; }
    QString rootPath(const QString &relative) const;  // "Applications/X.app"
    QString homePath(const QString &relative) const;  // "Library/Caches"

    // An environment over this tree whose clock reads `now`.
    Environment environment() const;
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now) { m_now = now; }

    // Writes `bytes` bytes of real data (so blocks are allocated), creating
    // parent folders. Returns the path.
    QString writeFile(const QString &path, qint64 bytes,
                      const std::optional<QDateTime> &modified = std::nullopt);
    QString writeText(const QString &path, const QByteArray &text);
    QString makeFolder(const QString &path);
    QString makeSymlink(const QString &path, const QString &target);
    QString makeFifo(const QString &path);
    void setModified(const QString &path, const QDateTime &modified);

    QString writePlist(const QString &path, const QVariantMap &values, bool binary = false);
    // Applications/<name>.app (or under `folder`) with Contents/Info.plist and
    // an executable of `bytes` bytes.
    QString makeApp(const QString &folder, const QString &name, const QString &bundleId,
                    const QString &version = QStringLiteral("1.0"), qint64 bytes = 20'000);

    // An executable shell script at `path` whose body follows "#!/bin/sh".
    QString makeTool(const QString &path, const QByteArray &body);

    // Allocated size as lstat reports it, the yardstick for expected sizes.
    static qint64 allocated(const QString &path);

private:
    void layOut();

    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_root;
    QString m_home;
    QDateTime m_now;
};

} // namespace tidwick::testing
