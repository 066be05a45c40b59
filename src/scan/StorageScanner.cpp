/*
 * Decides which roots a storage scan starts from and which home folders are guarded, turns a
 * listed child into an entry, and builds the nodes a scan shows. scanStorageTree passes the
 * standardized root and the exclusion set on to walkStorageTree. foldChildren and appendRest turn
 * a foldSizes result into a folder node. That result holds a total, the indices of the children
 * kept, and the leftover bytes. The kept children come first, followed by one "Other items" node
 * for the rest.
 */
#include "scan/StorageScanner.h"

#include "model/IgnoreList.h"
#include "platform/FileInfo.h"
#include "scan/StorageFolding.h"
#include "scan/StorageTreeWalk.h"
#include "scan/ParallelWalk.h"

#include <QDir>

namespace tidwick {

namespace {

// Paths relative to the home. protectedHomeFolders joins each one to the home and standardizes it,
// so an entry with a slash names a nested folder.
const char *const protectedFolders[] = {"Desktop",
                                        "Documents",
                                        "Downloads",
                                        "Pictures",
                                        "Movies",
                                        "Music",
                                        "Library/Containers",
                                        "Library/Group Containers",
                                        "Library/Mobile Documents",
                                        "Library/CloudStorage",
                                        "Library/Mail",
                                        "Library/Messages",
                                        "Library/Safari",
                                        "Library/Calendars",
                                        "Library/Reminders",
                                        "Library/HomeKit",
                                        "Library/Biome",
                                        "Library/Application Support/AddressBook",
                                        "Library/Application Support/CallHistoryDB",
                                        "Library/Application Support/com.apple.TCC"};

// The name a node shows: an application bundle drops its ".app".
QString displayName(const QString &name, bool bundle)
{
    // Only a bundle whose extension is exactly "app" is trimmed: chopped(4) drops ".app", so
    // "Mail.app" becomes "Mail". A plain folder named "X.app" keeps its name.
    if (bundle && pathExtension(name) == QLatin1String("app"))
        return name.chopped(4);
    return name;
}

} // namespace

void appendRest(QList<StorageNode> &children, qint64 rest)
{
    // A rest of zero or less adds nothing, so a folder whose children are all shown ends without
    // "Other items". The node's url is left unset because it names no single place on disk.
    if (rest < 1)
        return;
    StorageNode node;
    node.name = QStringLiteral("Other items");
    node.kind = StorageNode::Kind::rest;
    node.bytes = rest;
    children.append(std::move(node));
}

std::optional<StorageEntry> storageEntry(const QString &path, const std::optional<StorageValues> &values,
                                         const QSet<QString> &excluded)
{
    // A child without values passes these checks and ends up below as a 0-byte file.
    if (values && (values->isSymbolicLink || values->isVolume))
        return std::nullopt;
    // The lookup uses the standardized form, so the set must hold standardized paths, as
    // protectedHomeFolders builds them.
    if (excluded.contains(standardizedPath(path)))
        return std::nullopt;
    StorageEntry entry;
    entry.path = path;
    // Folders and packages return with only path and kind set; their node stays empty for whoever
    // measures them.
    if (values && values->isDirectory) {
        entry.kind = values->isPackage ? StorageEntry::Kind::bundle : StorageEntry::Kind::folder;
        return entry;
    }
    entry.node.name = fileName(path);
    entry.node.url = path;
    entry.node.kind = StorageNode::Kind::file;
    entry.node.bytes = values ? values->allocatedSize.value_or(0) : 0;
    return entry;
}

StorageNode storageNodeForChild(const QString &path, StorageNode::Kind kind, bool bundle, qint64 bytes,
                                QList<StorageNode> children)
{
    StorageNode node;
    node.name = displayName(fileName(path), bundle);
    node.url = path;
    node.kind = kind;
    node.bytes = bytes;
    node.children = std::move(children);
    return node;
}

QStringList storageRoots(const Environment &env)
{
    QStringList roots;
    // A /Users found under the environment's root is the only user root; the home's parent is used
    // only without it.
    const QString users = env.rootPath(QStringLiteral("/Users"));
    if (exists(users)) {
        roots.append(users);
    } else {
        // cleanPath resolves "..": a home of "/home/user" gives "/home", while a home of "/root"
        // gives "/", which is skipped.
        const QString holder = QDir::cleanPath(env.home + QStringLiteral("/.."));
        if (holder != QLatin1String("/") && exists(holder))
            roots.append(holder);
    }
    for (const char *root : {"/Applications", "/Library", "/opt"}) {
        const QString path = env.rootPath(QLatin1String(root));
        // The contains check keeps a root from being listed twice, for example when the home's
        // parent is one of these three.
        if (exists(path) && !roots.contains(path))
            roots.append(path);
    }
    return roots;
}

QSet<QString> protectedHomeFolders(const Environment &env)
{
    QSet<QString> folders;
    for (const char *folder : protectedFolders)
        folders.insert(standardizedPath(env.homePath(QLatin1String(folder))));
    return folders;
}

StorageNode scanStorageTree(const QString &root, const QSet<QString> &excluded, std::stop_token stop)
{
    // The walk takes the exclusions as a list and uses a default WalkSetup.
    return walkStorageTree(standardizedPath(root), QStringList(excluded.begin(), excluded.end()), stop,
                           WalkSetup{});
}

StorageNode foldChildren(const QString &name, const std::optional<QString> &url, QList<StorageNode> children)
{
    // Every child offers its size and none is withheld from showing.
    const Folding folding = foldSizes(std::size_t(children.size()), [&](std::size_t i) {
        return std::optional<qint64>(children.at(qsizetype(i)).bytes);
    });
    StorageNode node;
    node.name = name;
    node.url = url;
    node.kind = StorageNode::Kind::folder;
    node.bytes = folding.total;
    // Retained children are moved out of the by-value list; the others are dropped and survive
    // only inside folding.rest.
    for (std::size_t i : folding.retained)
        node.children.append(std::move(children[qsizetype(i)]));
    appendRest(node.children, folding.rest);
    return node;
}

} // namespace tidwick
