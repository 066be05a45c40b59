#pragma once

#include "model/IgnoreList.h"
#include "model/LargeFile.h"
#include "platform/Environment.h"
#include "platform/ItemDates.h"
#include "scan/Measure.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>

namespace tidwick {

// What the finder judges an item by.
struct LargeFileValues {
    bool isRegularFile = false;
    bool isDirectory = false;
    bool isPackage = false;
    bool isSymbolicLink = false;
    bool isAliasFile = false;  // Finder aliases; Linux has none
    bool isExecutable = false;
    std::optional<qint64> allocatedSize;
    std::optional<QDateTime> modified;
    std::optional<FileIdentity> identity = std::nullopt;  // a package's comes from its measurement
};

// The values of a path, read without following a link; absent when unreadable.
std::optional<LargeFileValues> readLargeFileValues(const QString &path);

// What the finder asks of the platform, replaceable in tests.
struct LargeFileServices {
    std::function<std::optional<UsageMetadata>(const QString &)> metadata = usageMetadata;
    // When the file arrived where it is, when nothing better is known.
    std::function<std::optional<QDateTime>(const QString &)> arrival = creationDate;
    std::function<Measurement(const QString &, std::stop_token)> measure = measureItem;
};

struct LargeFileContext {
    QDateTime now;
    std::stop_token stop;
    LargeFileServices services;
};

// Files and packages are reported above this many allocated bytes.
inline constexpr qint64 largeFileFloor = 99'999'999;

// The entries of the home folder to walk: hidden ones, Library and
// Applications left out; sorted by name.
QStringList largeFileSearchRoots(const Environment &env);

// Large files and packages below a root, in the order the walk meets them.
// Hidden items, package contents, dependency and build folders and bundle
// folders are not walked; cancellation is tested every 4096 items.
QList<LargeFile> findLargeFiles(const Environment &env, const QString &root,
                                const QStringList &excluded, std::stop_token stop = {});

// Judges one item and appends it to `results` when it is reportable.
void collectLargeFileCandidate(const QString &path, const std::optional<LargeFileValues> &values,
                               const IgnoreList &excluded, QList<LargeFile> &results,
                               const LargeFileContext &context);

// Nothing when the walk has been cancelled.
std::optional<LargeFile> makeLargeFile(const QString &path, qint64 bytes,
                                       const std::optional<QDateTime> &modified,
                                       const std::optional<FileIdentity> &identity,
                                       const LargeFileContext &context);

struct LargeFileDates {
    std::optional<QDateTime> lastUsed;
    QDateTime since;

    bool operator==(const LargeFileDates &) const = default;
};

// The date rules: last used is the later of the indexed use and the last
// change (never in the future), none for a download never reopened; the
// idle age counts from there, else from arrival, change or now.
LargeFileDates largeFileDates(const std::optional<UsageMetadata> &metadata,
                              const std::optional<QDateTime> &arrival,
                              const std::optional<QDateTime> &modified, const QDateTime &now);

FileKind largeFileKind(const QString &path);
bool isBinaryArtifact(const QString &path, const std::optional<LargeFileValues> &values);

// Folders whose contents are never walked.
bool isSkippedFolderName(std::string_view name);
bool hasBundleExtension(std::string_view name);

} // namespace tidwick
