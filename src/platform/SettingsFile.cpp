/*
 * Reads and writes a settings property list. readSettingsFile sorts the path into missing, a
 * regular file or something else, following a link to the file it names for writing, then reads up
 * to a size cap and parses. Before parsing, takeRootData cuts data members of the root dictionary
 * out of the XML text with a light scan, decodes their base64 itself and merges them back after
 * the parser's values. writeSettingsFile serializes to XML and replaces the file;
 * settingsSaveProblem creates the folder, probes it with a file and words why a save would fail.
 */
#include "platform/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where markup that holds no element ends, or -1 when it does not.
qsizetype skipPast(const QByteArray &xml, qsizetype from, QByteArrayView end)
{
    // The index just past the end marker: "?>" found at 10 gives 12.
    const qsizetype found = xml.indexOf(end, from);
    return found < 0 ? -1 : found + end.size();
}

// The value after a root key, when it is data: its base64 text and where
// the element ends.
std::optional<std::pair<QByteArray, qsizetype>> dataAfter(const QByteArray &xml, qsizetype at)
{
    while (at < xml.size() && isXmlSpace(xml.at(at)))
        ++at;
    const QByteArrayView rest = QByteArrayView(xml).sliced(at);
    // "<data/>" is seven characters and means empty data; "<data>" is six and "</data>" seven, so
    // "<data>QQ==</data>" at 0 gives "QQ==" and 17.
    if (rest.startsWith("<data/>"))
        return std::pair(QByteArray(), at + 7);
    if (!rest.startsWith("<data>"))
        return std::nullopt;
    const qsizetype end = xml.indexOf("</data>", at + 6);
    if (end < 0)
        return std::nullopt;
    return std::pair(xml.mid(at + 6, end - at - 6), end + 7);
}

std::optional<QVariantMap> parseSettings(QByteArray bytes)
{
    // Data values are kept out of the parser, which refuses big files.
    const QVariantMap data = bytes.startsWith("bplist") ? QVariantMap() : takeRootData(bytes);
    const auto root = parsePropertyList(bytes);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QVariantMap values = root->toMap();
    // A taken key overwrites any same-named value the parser still produced.
    values.insert(data);
    return values;
}

} // namespace

QVariantMap takeRootData(QByteArray &xml)
{
    QVariantMap taken;
    QList<std::pair<qsizetype, qsizetype>> cuts;  // [start, end) of each member taken
    int depth = 0;  // the plist element is 1, its root dictionary 2
    qsizetype at = 0;
    while (at >= 0) {
        const qsizetype open = xml.indexOf('<', at);
        if (open < 0)
            break;
        const QByteArrayView rest = QByteArrayView(xml).sliced(open);
        if (rest.startsWith("<?"))
            at = skipPast(xml, open + 2, "?>");
        else if (rest.startsWith("<!--"))
            at = skipPast(xml, open + 4, "-->");
        else if (rest.startsWith("<![CDATA["))
            at = skipPast(xml, open + 9, "]]>");
        else if (rest.startsWith("<!"))
            at = skipPast(xml, open + 2, ">");
        else {
            const qsizetype close = xml.indexOf('>', open);
            if (close < 0)
                break;
            const QByteArrayView tag = QByteArrayView(xml).sliced(open + 1, close - open - 1);
            at = close + 1;
            // A closing tag goes up a level, a self-closing one stays, and any other opening tag
            // goes down, so depth 2 is directly inside the root dictionary.
            if (tag.startsWith('/'))
                --depth;
            else if (tag.endsWith('/'))
                continue;
            else if (depth == 2 && tag == "key") {
                // The key's closing tag is stepped over here, so it never reaches the depth count.
                const qsizetype keyEnd = xml.indexOf("</key>", at);
                if (keyEnd < 0)
                    break;
                const QByteArray key = xml.mid(at, keyEnd - at);
                at = keyEnd + 6;
                // A key with markup or references inside is left to the parser.
                const auto data = key.contains('&') || key.contains('<') ? std::nullopt : dataAfter(xml, at);
                if (!data)
                    continue;
                taken.insert(QString::fromUtf8(key), QByteArray::fromBase64(data->first));
                // The cut runs from "<key>" to the end of the data element, removing key and value
                // together.
                cuts.append({open, data->second});
                at = data->second;
            } else
                ++depth;
        }
    }
    // Nothing taken leaves the text untouched.
    if (cuts.isEmpty())
        return taken;
    QByteArray kept;
    qsizetype from = 0;
    // Cuts were found scanning forward, so they are in order and never overlap.
    for (const auto &[start, stop] : cuts) {
        kept.append(QByteArrayView(xml).sliced(from, start - from));
        from = stop;
    }
    kept.append(QByteArrayView(xml).sliced(from));
    xml = kept;
    return taken;
}

SettingsFileState readSettingsFile(const QString &path)
{
    SettingsFileState state;
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0) {
        // A missing file is one to create at this path; any other lstat failure gives kind other
        // and no write path.
        if (errno == ENOENT) {
            state.writePath = path;
            return state;
        }
        state.kind = SettingsFileState::Kind::other;
        return state;
    }
    QString target = path;
    if (S_ISLNK(st.st_mode)) {
        // A link is the user's own arrangement: changes go to the file it names.
        char *resolved = ::realpath(native(path).constData(), nullptr);
        if (!resolved || ::stat(resolved, &st) != 0) {
            ::free(resolved);
            state.kind = SettingsFileState::Kind::other;
            return state;
        }
        target = QFile::decodeName(resolved);
        ::free(resolved);
    }
    if (!S_ISREG(st.st_mode)) {
        state.kind = SettingsFileState::Kind::other;
        return state;
    }
    state.kind = SettingsFileState::Kind::regular;
    state.writePath = target;
    // O_NONBLOCK keeps the open from waiting if a FIFO was swapped in; fstat below confirms what
    // was opened.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // Unopenable, it stays regular with a write path but no values.
    if (fd < 0)
        return state;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        // Swapped for something else since the look above.
        ::close(fd);
        state.kind = SettingsFileState::Kind::other;
        state.writePath.clear();
        return state;
    }
    const std::optional<QByteArray> bytes = readOpenFile(fd, settingsFileSizeCap);
    ::close(fd);
    // When readOpenFile gives nothing, values stay unset.
    if (bytes)
        state.values = parseSettings(*bytes);
    return state;
}

bool writeSettingsFile(const QString &path, const QVariantMap &values)
{
    const QByteArray xml = toXmlPropertyList(QVariant(values));
    // Empty serialization counts as failure and nothing is written.
    return !xml.isEmpty() && replaceFile(path, xml);
}

// Empty when the folder exists or was made and a probe file could be created in it; otherwise the
// reason, e.g. EROFS gives "… is on a read-only disk".
QString settingsSaveProblem(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString shown = QDir::toNativeSeparators(folder);
    const auto because = [&shown](int error) {
        switch (error) {
        case EROFS:
            return QStringLiteral("%1 is on a read-only disk").arg(shown);
        case EACCES:
        case EPERM:
            return QStringLiteral("%1 can’t be written to").arg(shown);
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("the disk that holds %1 is full").arg(shown);
        default:
            return QStringLiteral("%1 can’t be written to (%2)").arg(shown, QString::fromLocal8Bit(std::strerror(error)));
        }
    };
    // Cleared so a mkpath failure that sets no errno falls back to EACCES.
    errno = 0;
    if (!QDir().mkpath(folder))
        return QFileInfo(folder).exists() && !QFileInfo(folder).isDir()
                   ? QStringLiteral("%1 is not a folder").arg(shown)
                   : because(errno ? errno : EACCES);
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.tidwick-write-probe-")
                                               + QString::number(::getpid()));
    // The pid in the name and O_EXCL keep the probe from reusing or overwriting an existing file.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return because(errno);
    ::close(fd);
    ::unlink(probe.constData());
    return {};
}

} // namespace tidwick
