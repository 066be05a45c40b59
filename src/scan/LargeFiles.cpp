/*
 * Finds the large files under a folder of the home directory. findLargeFiles judges a root that is
 * not a folder, or is a package, on its own; any other folder goes to walkLargeFiles. Each item
 * found, by either path, passes through collectLargeFileCandidate, which drops links, aliases,
 * binary artifacts and anything at or under largeFileFloor. Packages are measured whole through
 * the context's services, and only those with a kind in packageKinds count. makeLargeFile then
 * reads usage metadata, derives the last-used and since dates, and picks a kind from the extension
 * tables in this file.
 */
#include "scan/LargeFiles.h"

#include "platform/FileInfo.h"
#include "platform/FileTypes.h"
#include "platform/RemovalTarget.h"
#include "scan/DirectoryReader.h"
#include "scan/LargeFileWalk.h"
#include "scan/ParallelWalk.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidwick {

namespace {

// Matched exactly and case-sensitively against a whole folder name; the walk never enters a folder
// named here.
constexpr std::array<std::string_view, 13> skippedFolderNames{
    "node_modules", "bower_components", "Pods",          "Carthage",     "DerivedData",
    "SourcePackages", "venv",           "site-packages", "dist-packages", "__pycache__",
    "vendor",       "target",           "build"};

// Compared case-sensitively with the text after a name's last dot, so "dSYM" must keep its case; a
// folder with one of these is neither reported nor entered.
constexpr std::array<std::string_view, 9> bundleExtensions{
    "framework", "xcframework", "bundle", "appex", "plugin", "kext", "xcarchive", "dSYM", "lproj"};

// Compared with an already lowercased extension, so every entry here must be lowercase.
constexpr std::array<const char *, 7> artifactExtensions{"dylib", "so", "node", "a", "o", "pack", "idx"};

struct KindEntry {
    const char *extension;
    FileKind kind;
};

// Only a package whose lowercased extension appears here is measured and reported. largeFileKind
// also checks this table first, so these kinds win over any other lookup.
constexpr std::array<KindEntry, 12> packageKinds{{{"fcpbundle", FileKind::video},
                                                  {"imovielibrary", FileKind::video},
                                                  {"fcpxbundle", FileKind::video},
                                                  {"pvm", FileKind::diskImage},
                                                  {"vmwarevm", FileKind::diskImage},
                                                  {"utm", FileKind::diskImage},
                                                  {"sparsebundle", FileKind::diskImage},
                                                  {"logicx", FileKind::audio},
                                                  {"band", FileKind::audio},
                                                  {"key", FileKind::document},
                                                  {"pages", FileKind::document},
                                                  {"numbers", FileKind::document}}};

// Plain file extensions with fixed kinds, consulted before the system file-type lookup.
constexpr std::array<KindEntry, 22> extensionKinds{{
    {"dmg", FileKind::diskImage}, {"iso", FileKind::diskImage},  {"img", FileKind::diskImage},
    {"sparseimage", FileKind::diskImage}, {"vdi", FileKind::diskImage}, {"vmdk", FileKind::diskImage},
    {"vhd", FileKind::diskImage}, {"vhdx", FileKind::diskImage}, {"qcow2", FileKind::diskImage},
    {"hdd", FileKind::diskImage}, {"ipsw", FileKind::diskImage}, {"zip", FileKind::archive},
    {"xip", FileKind::archive},   {"tar", FileKind::archive},    {"gz", FileKind::archive},
    {"tgz", FileKind::archive},   {"bz2", FileKind::archive},    {"xz", FileKind::archive},
    {"7z", FileKind::archive},    {"rar", FileKind::archive},    {"zst", FileKind::archive},
    {"pkg", FileKind::archive}}};

// A linear scan where the first match wins; `extension` must already be lowercase, or nothing
// matches.
template <std::size_t N>
std::optional<FileKind> kindIn(const std::array<KindEntry, N> &table, const QString &extension)
{
    for (const KindEntry &entry : table)
        if (extension == QLatin1String(entry.extension))
            return entry.kind;
    return std::nullopt;
}

QString lowerExtension(const QString &path)
{
    return pathExtension(path).toLower();
}

} // namespace

// Size is allocated blocks times 512, so a sparse file counts only what it occupies: 2048 blocks
// give 1,048,576 bytes. isExecutable stays unset for the caller to fill in.
LargeFileValues largeFileValues(const struct stat &st, std::string_view name)
{
    LargeFileValues values;
    values.isRegularFile = S_ISREG(st.st_mode);
    values.isDirectory = S_ISDIR(st.st_mode);
    values.isPackage = values.isDirectory && hasPackageExtension(name);
    values.isSymbolicLink = S_ISLNK(st.st_mode);
    values.allocatedSize = qint64(st.st_blocks) * 512;
    values.modified = modificationDate(st);
    values.identity = identityOf(st);
    return values;
}

bool isSkippedFolderName(std::string_view name)
{
    return std::find(skippedFolderNames.begin(), skippedFolderNames.end(), name) != skippedFolderNames.end();
}

bool hasBundleExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    return std::find(bundleExtensions.begin(), bundleExtensions.end(), name.substr(dot + 1))
           != bundleExtensions.end();
}

// lstat reads the item itself, so a link is described rather than its target. Only a regular file
// is ever marked executable.
std::optional<LargeFileValues> readLargeFileValues(const QString &path)
{
    const auto st = lstatPath(path);
    if (!st)
        return std::nullopt;
    LargeFileValues values = largeFileValues(*st, QFile::encodeName(fileName(path)).toStdString());
    values.isExecutable = values.isRegularFile && ::access(QFile::encodeName(path).constData(), X_OK) == 0;
    return values;
}

// The visible top-level entries of the home folder, less Library and Applications, sorted by path.
// The result is empty if the home folder cannot be opened.
QStringList largeFileSearchRoots(const Environment &env)
{
    const int fd = ::open(QFile::encodeName(env.home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    auto buffer = std::make_unique<char[]>(DirectoryReader::bufferSize);
    DirectoryReader reader(fd, buffer.get());
    QStringList roots;
    DirectoryEntry entry;
    while (reader.next(entry)) {
        const std::string_view name = entry.view();
        if (isHiddenName(entry.name) || name == "Library" || name == "Applications" || !isFaithfulName(name))
            continue;
        roots.append(env.homePath(QFile::decodeName(entry.name)));
    }
    ::close(fd);
    roots.sort();
    return roots;
}

QList<LargeFile> findLargeFiles(const Environment &env, const QString &root, const QStringList &excluded,
                                std::stop_token stop)
{
    // An excluded root yields nothing before any status is read.
    const IgnoreList ignore(excluded);
    if (ignore.contains(root))
        return {};
    const LargeFileContext context{env.now(), stop, {}};
    QList<LargeFile> results;
    const auto values = readLargeFileValues(root);
    // A root that cannot be read, is not a folder, or is a package is judged as a single candidate
    // instead of being walked.
    if (!values || !values->isDirectory || values->isPackage) {
        collectLargeFileCandidate(root, values, ignore, results, context);
        return results;
    }
    return walkLargeFiles(standardizedPath(root), ignore, context, WalkSetup{});
}

void collectLargeFileCandidate(const QString &path, const std::optional<LargeFileValues> &values,
                               const IgnoreList &excluded, QList<LargeFile> &results,
                               const LargeFileContext &context)
{
    // Excluded paths, unreadable items, links and alias files are never reported.
    if (excluded.contains(path) || !values || values->isSymbolicLink || values->isAliasFile)
        return;
    if (values->isPackage) {
        if (!kindIn(packageKinds, lowerExtension(path)))
            return;
        // A package is measured in full, and one that is a mount point is dropped however large it
        // is.
        const Measurement measured = context.services.measure(path, context.stop);
        if (measured.bytes > largeFileFloor && !measured.isMountPoint)
            if (auto file = makeLargeFile(path, measured.bytes, measured.newest, measured.identity, context))
                results.append(std::move(*file));
        return;
    }
    // A regular file counts only when its allocated size is known and strictly above the floor; a
    // file exactly at the floor is left out.
    if (!values->isRegularFile || isBinaryArtifact(path, values) || !values->allocatedSize
        || *values->allocatedSize <= largeFileFloor)
        return;
    if (auto file = makeLargeFile(path, *values->allocatedSize, values->modified, values->identity, context))
        results.append(std::move(*file));
}

// Last use is the later of the recorded use and the modification, capped at `now`. For example, a
// use at 10:00 and a modification at 12:00 give 12:00. `since` falls back from last use to
// arrival, then modification, then `now`.
LargeFileDates largeFileDates(const std::optional<UsageMetadata> &metadata,
                              const std::optional<QDateTime> &arrival,
                              const std::optional<QDateTime> &modified, const QDateTime &now)
{
    std::optional<QDateTime> lastUsed = metadata ? metadata->lastUsed : std::nullopt;
    if (modified && (!lastUsed || *modified > *lastUsed))
        lastUsed = modified;
    if (lastUsed && *lastUsed > now)
        lastUsed = now;
    // A download that was never opened again: changed only while it arrived.
    if (metadata && !metadata->lastUsed && arrival && modified && *modified <= arrival->addSecs(60))
        lastUsed.reset();
    const QDateTime since = lastUsed ? *lastUsed : arrival ? *arrival : modified ? *modified : now;
    return {lastUsed, std::min(since, now)};
}

// Nothing is built once a stop is requested. The date added from the metadata is preferred, and
// the services are asked for an arrival only when it is absent.
std::optional<LargeFile> makeLargeFile(const QString &path, qint64 bytes,
                                       const std::optional<QDateTime> &modified,
                                       const std::optional<FileIdentity> &identity,
                                       const LargeFileContext &context)
{
    if (context.stop.stop_requested())
        return std::nullopt;
    const auto metadata = context.services.metadata(path);
    const auto arrival = metadata && metadata->dateAdded ? metadata->dateAdded
                                                         : context.services.arrival(path);
    const LargeFileDates dates = largeFileDates(metadata, arrival, modified, context.now);
    LargeFile file;
    file.url = path;
    file.bytes = bytes;
    file.kind = largeFileKind(path);
    file.lastUsed = dates.lastUsed;
    file.since = dates.since;
    file.identity = identity;
    return file;
}

// The kind is decided in order: package table, extension table, then the system file-type flags in
// a fixed priority, with video first.
FileKind largeFileKind(const QString &path)
{
    const QString extension = lowerExtension(path);
    if (const auto kind = kindIn(packageKinds, extension))
        return *kind;
    if (const auto kind = kindIn(extensionKinds, extension))
        return *kind;
    const auto type = fileTypeForExtension(extension);
    if (!type)
        return FileKind::other;
    if (type->video)
        return FileKind::video;
    if (type->audio)
        return FileKind::audio;
    if (type->diskImage)
        return FileKind::diskImage;
    if (type->archive)
        return FileKind::archive;
    if (type->document)
        return FileKind::document;
    return FileKind::other;
}

// An extensionless file is an artifact only when it is executable. Otherwise, the artifact list or
// the file type's executable flag decides.
bool isBinaryArtifact(const QString &path, const std::optional<LargeFileValues> &values)
{
    const QString extension = lowerExtension(path);
    if (extension.isEmpty())
        return values && values->isExecutable;
    for (const char *artifact : artifactExtensions)
        if (extension == QLatin1String(artifact))
            return true;
    const auto type = fileTypeForExtension(extension);
    return type && type->executable;
}

} // namespace tidwick
