/*
 * Classifies a file extension by asking the shared MIME database for the type it maps to, then
 * setting each FileType flag from that type's name. Audio and video come mostly from the top-level
 * media type. Disk images, archives and executables come only from exact lists. Documents come
 * from a list, from name prefixes, or from any text or image ancestor. The flags are independent,
 * so one type can set several of them or none.
 */
#include "platform/FileTypes.h"

#include <QMimeDatabase>
#include <algorithm>
#include <array>

namespace tidwick {

namespace {

// Types counted as video although their names are not under video/.
constexpr std::array videoTypes{"application/vnd.rn-realmedia", "application/mxf",
                                "application/vnd.ms-asf"};

constexpr std::array diskImageTypes{
    "application/x-apple-diskimage", "application/x-cd-image",   "application/x-raw-disk-image",
    "application/x-qemu-disk",       "application/x-vdi-disk",   "application/x-vmdk-disk",
    "application/x-vhd-disk",        "application/x-vhdx-disk",  "application/vnd.efi.img",
    "application/vnd.efi.iso",       "application/x-virtualbox-vdi", "application/x-virtualbox-vmdk",
    "application/x-virtualbox-vhd",  "application/x-virtualbox-vhdx"};

constexpr std::array archiveTypes{
    "application/zip",          "application/x-tar",          "application/gzip",
    "application/x-compressed-tar", "application/x-bzip",     "application/x-bzip2",
    "application/x-bzip-compressed-tar", "application/x-bzip2-compressed-tar",
    "application/x-xz",         "application/x-xz-compressed-tar", "application/x-7z-compressed",
    "application/vnd.rar",      "application/x-rar",          "application/x-rar-compressed",
    "application/zstd",         "application/x-zstd-compressed-tar", "application/x-lzip",
    "application/x-lzma",       "application/x-lzma-compressed-tar", "application/x-lz4",
    "application/x-cpio",       "application/x-archive",      "application/vnd.ms-cab-compressed",
    "application/x-stuffit",    "application/x-xar",          "application/x-arj",
    "application/x-lha",        "application/x-ace"};

constexpr std::array documentTypes{
    "application/pdf",        "application/rtf",          "application/postscript",
    "application/epub+zip",   "application/msword",       "application/vnd.ms-excel",
    "application/vnd.ms-powerpoint", "application/vnd.apple.pages", "application/vnd.apple.keynote",
    "application/vnd.apple.numbers", "application/xhtml+xml", "application/xml"};

// Matched by prefix: any text or image subtype, and the whole families named after them.
constexpr std::array documentPrefixes{"text/", "image/", "application/vnd.oasis.opendocument.",
                                      "application/vnd.openxmlformats-officedocument.",
                                      "application/x-iwork-"};

constexpr std::array executableTypes{
    "application/x-executable", "application/x-pie-executable", "application/x-sharedlib",
    "application/x-mach-binary", "application/x-ms-dos-executable", "application/x-msdownload",
    "application/vnd.microsoft.portable-executable", "application/x-object",
    "application/vnd.appimage"};

// Exact, case-sensitive match of a MIME name against one table, as a linear scan over the short
// list.
template <std::size_t N> bool listed(const std::array<const char *, N> &table, const QString &name)
{
    return std::any_of(table.begin(), table.end(),
                       [&](const char *entry) { return name == QLatin1String(entry); });
}

// The same scan, but each entry only has to begin the name.
template <std::size_t N> bool prefixed(const std::array<const char *, N> &table, const QString &name)
{
    return std::any_of(table.begin(), table.end(),
                       [&](const char *entry) { return name.startsWith(QLatin1String(entry)); });
}

// Content is the one conformance that inheritance answers well: every
// flavour of text and XML inherits text/plain.
bool isDocument(const QMimeType &type)
{
    // Direct matches come first; the ancestors are walked only when neither table answers.
    if (listed(documentTypes, type.name()) || prefixed(documentPrefixes, type.name()))
        return true;
    // allAncestors reaches through every parent, so a type several steps below text/plain still
    // counts.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(), [](const QString &ancestor) {
        return ancestor.startsWith(QLatin1String("text/")) || ancestor.startsWith(QLatin1String("image/"));
    });
}

} // namespace

std::optional<FileType> fileTypeForExtension(const QString &extension)
{
    // An empty extension would make the probe name "x.", so it returns none at once.
    if (extension.isEmpty())
        return std::nullopt;
    static const QMimeDatabase database;
    // A dummy name carrying the extension lets the database match by name only, never by content:
    // "pdf" probes "x.pdf".
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + extension,
                                                    QMimeDatabase::MatchExtension);
    // The default type is the octet-stream fallback for an unknown extension, so it counts as no
    // type.
    if (!type.isValid() || type.isDefault())
        return std::nullopt;

    const QString name = type.name();
    FileType result;
    result.mimeName = name;
    // For example, "svg" maps to image/svg+xml, which sets document through the image/ prefix but
    // not audio or video.
    result.audio = name.startsWith(QLatin1String("audio/"));
    result.video = name.startsWith(QLatin1String("video/")) || listed(videoTypes, name);
    result.diskImage = listed(diskImageTypes, name);
    result.archive = listed(archiveTypes, name);
    result.document = isDocument(type);
    result.executable = listed(executableTypes, name);
    return result;
}

} // namespace tidwick
