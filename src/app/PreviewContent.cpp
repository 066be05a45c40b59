#include "app/PreviewContent.h"

#include "app/SvgBounds.h"
#include "platform/FileInfo.h"
#include "platform/RemovalTarget.h"
#include "scan/LargeFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace tidwick {
namespace {

// Hands out no more bytes once asked to stop, so that a decoder working
// through a huge picture gives up at its next read.
class StoppableFile final : public QFile
{
public:
    explicit StoppableFile(std::stop_token stop) : m_stop(std::move(stop)) {}

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        return m_stop.stop_requested() ? -1 : QFile::readData(data, maxSize);
    }

private:
    std::stop_token m_stop;
};

QString openProblem(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("This file isn’t there any more.");
    case ELOOP:
        return QStringLiteral("This is now a link to another file, so Tidwick doesn’t open it.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Tidwick isn’t allowed to read this file.");
    default:
        return QStringLiteral("Tidwick couldn’t read this file.");
    }
}

std::optional<QDateTime> birthTime(int fd)
{
    struct statx stx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &stx) != 0 || !(stx.stx_mask & STATX_BTIME))
        return std::nullopt;
    return dateFromTimestamp(stx.stx_btime.tv_sec, stx.stx_btime.tv_nsec);
}

QString typeNameOf(const QMimeType &type, const QString &name)
{
    if (!type.isDefault() && !type.comment().isEmpty())
        return type.comment();
    const QString extension = pathExtension(name);
    return extension.isEmpty() ? QStringLiteral("File") : extension.toUpper() + QStringLiteral(" file");
}

const QString unreadablePicture = QStringLiteral("Tidwick couldn’t read this picture.");

// False when the device holds no picture Qt can read.
bool readImage(QIODevice &device, const QByteArray &format, QSize bound, PreviewContent &content)
{
    device.seek(0);
    QImageReader reader(&device, format);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        content.problem = unreadablePicture;
        return false;
    }
    const QSize stored = reader.size();
    // The scaled size applies before a stored rotation turns the picture.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize box = turned ? bound.transposed() : bound;
    if (stored.isValid()) {
        const qint64 pixelBytes = qint64(stored.width()) * stored.height() * 4;
        if (!reader.supportsOption(QImageIOHandler::ScaledSize) && pixelBytes > previewFullDecodeLimit) {
            content.imageSize = turned ? stored.transposed() : stored;
            content.problem = QStringLiteral("This picture is too big to preview.");
            return false;
        }
        if (stored.width() > box.width() || stored.height() > box.height())
            reader.setScaledSize(stored.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        content.problem = unreadablePicture;
        return false;
    }
    // Not every format decodes at the size asked for.
    if (image.width() > bound.width() || image.height() > bound.height())
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    content.imageSize = stored.isValid() ? (turned ? stored.transposed() : stored) : image.size();
    content.image = std::move(image);
    content.kind = PreviewContent::Kind::image;
    return true;
}

// A gzip stream inflated, or nothing when it is damaged or would grow past `limit`.
std::optional<QByteArray> inflated(const QByteArray &packed, qint64 limit)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    int status = Z_OK;
    while (status == Z_OK && out.size() <= limit) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
        stream.avail_out = uInt(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.constData(), chunk.size() - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || out.size() > limit)
        return std::nullopt;
    return out;
}

// An SVG is drawn only from the very bytes checked to be within bounds.
bool readSvg(QFile &file, bool compressed, QSize bound, PreviewContent &content)
{
    file.seek(0);
    std::optional<QByteArray> document = file.read(svgMaxBytes + 1);
    if (compressed && document)
        document = inflated(*document, svgMaxBytes);
    if (!document || !svgWithinBounds(*document)) {
        content.problem = unreadablePicture;
        return false;
    }
    QBuffer buffer(&*document);
    buffer.open(QIODevice::ReadOnly);
    return readImage(buffer, QByteArrayLiteral("svg"), bound, content);
}

// False when the file holds no picture that can be drawn; `content.problem` says so.
bool readPicture(QFile &file, const QMimeType &type, QSize bound, PreviewContent &content)
{
    if (type.inherits(QStringLiteral("image/svg+xml")))
        return readSvg(file, false, bound, content);
    if (type.inherits(QStringLiteral("image/svg+xml-compressed")))
        return readSvg(file, true, bound, content);
    return readImage(file, QByteArray(), bound, content);
}

// A package the list offers (a folder that is one document) shows its
// facts; its size and date are the ones the list shows, when it is the same
// folder (the date of its newest file, not the folder's own, which changes
// only when an entry at its top comes or goes).
PreviewContent packageFacts(int fd, const struct stat &st, const std::optional<LargeFile> &listed,
                            PreviewContent content)
{
    content.typeName = pathExtension(content.name).toUpper() + QStringLiteral(" package");
    content.bytes = listed ? listed->bytes : -1;
    content.modified = listed ? listed->lastUsed : modificationDate(st);
    content.created = birthTime(fd);
    return content;
}

// Whether the object open now is the one the list showed (when it knows).
bool isListedObject(const struct stat &st, const std::optional<LargeFile> &listed)
{
    return !listed || !listed->identity || *listed->identity == identityOf(st);
}

// False when the start of the file is not text.
bool readText(const QByteArray &head, const QMimeType &type, qint64 length, PreviewContent &content)
{
    if (!type.inherits(QStringLiteral("text/plain")))
        return false;
    const auto marked = QStringConverter::encodingForData(head);
    // Without a mark of a wide encoding, a NUL byte means binary content.
    if (!marked && head.contains('\0'))
        return false;
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8));
    // A character cut by the end of the head stays in the decoder, unshown.
    content.text = decoder.decode(head);
    content.textIsCut = length > head.size();
    content.kind = PreviewContent::Kind::text;
    return true;
}

} // namespace

PreviewContent readPreview(const QString &path, QSize bound, std::stop_token stop,
                           const std::optional<LargeFile> &listed)
{
    PreviewContent content;
    content.name = fileName(path);
    content.fileKind = largeFileKind(path);
    if (!bound.isValid() || bound.isEmpty())
        bound = QSize(1024, 1024);
    // Non-blocking, so that a FIFO put in the file's place cannot hang the open.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        content.problem = openProblem(errno);
        return content;
    }
    StoppableFile file(stop);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        content.problem = openProblem(EIO);
        return content;
    }
    struct stat st {};
    const bool opened = ::fstat(fd, &st) == 0;
    if (opened && S_ISDIR(st.st_mode) && hasPackageExtension(content.name) && isListedObject(st, listed))
        return packageFacts(fd, st, listed, std::move(content));
    if (!opened || !S_ISREG(st.st_mode)) {
        content.problem = QStringLiteral("This is no longer an ordinary file.");
        return content;
    }
    content.bytes = allocatedBytes(st);
    content.modified = modificationDate(st);
    content.created = birthTime(fd);
    const QByteArray head = file.read(previewTextBytes);
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(content.name, head);
    content.typeName = typeNameOf(type, content.name);
    if (stop.stop_requested())
        return content;
    // A picture that cannot be drawn shows its facts, never its source.
    if (type.name().startsWith(QLatin1String("image/"))) {
        readPicture(file, type, bound, content);
        return content;
    }
    readText(head, type, st.st_size, content);
    return content;
}

} // namespace tidwick
