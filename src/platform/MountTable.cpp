#include "platform/MountTable.h"

#include <QFile>
#include <algorithm>

namespace tidwick {

namespace {

// Spaces, tabs, newlines and backslashes in a mount path are written as
// three octal digits after a backslash.
QByteArray unescapeOctal(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && value < 256) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

bool isBelow(const QString &path, const QString &folder)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == folder
           || (path.size() > folder.size() && path.startsWith(folder)
               && path.at(folder.size()) == QLatin1Char('/'));
}

} // namespace

QList<MountPoint> parseMountInfo(const QByteArray &text)
{
    QList<MountPoint> table;
    for (const QByteArray &line : text.split('\n')) {
        // id parent major:minor root mount-point options ...
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QList<QByteArray> device = fields.at(2).split(':');
        bool majorOk = false;
        bool minorOk = false;
        MountPoint mount;
        if (device.size() == 2) {
            mount.major = device.at(0).toUInt(&majorOk);
            mount.minor = device.at(1).toUInt(&minorOk);
        }
        mount.path = QFile::decodeName(unescapeOctal(fields.at(4)));
        if (majorOk && minorOk && mount.path.startsWith(QLatin1Char('/')))
            table.append(mount);
    }
    return table;
}

QList<MountPoint> readMountTable()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A procfs file reports size 0; read it to its end.
    return parseMountInfo(file.readAll());
}

std::optional<MountPoint> mountPointOf(const QString &realPath, const QList<MountPoint> &table)
{
    std::optional<MountPoint> best;
    for (const MountPoint &mount : table) {
        if (!isBelow(realPath, mount.path))
            continue;
        if (!best || mount.path.size() >= best->path.size())
            best = mount;
    }
    return best;
}

bool mountedBelow(const QString &realPath, const QList<MountPoint> &table)
{
    return std::any_of(table.begin(), table.end(), [&](const MountPoint &mount) {
        return mount.path != realPath && isBelow(mount.path, realPath);
    });
}

} // namespace tidwick
