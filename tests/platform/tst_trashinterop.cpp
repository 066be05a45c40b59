// The desktop's own Trash client (gio, with gvfs behind trash:///) must see
// what we trash, put it back, and share one home Trash with us.
#include "platform/FileInfo.h"
#include "platform/FreedesktopTrash.h"
#include "support/FixtureHome.h"
#include "support/FoundTargets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;
using tidwick::testing::foundNow;

namespace {

// Result of one `gio trash --list`: each original path mapped to its trash URI. ok is false when
// gio failed, and then the map is empty.
struct Listing {
    QMap<QString, QString> uriOf;  // original path -> trash:/// URI
    bool ok = false;
};

// gio prints a byte-string attribute with bytes above 127 as "\\xNN".
QString unescapeBytes(const QByteArray &text)
{
    // Walks the text byte by byte: a backslash, an x and two hex digits become one byte, so
    // Caf\xc3\xa9 yields the bytes C, a, f, c3, a9. Anything else is copied as is.
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        const int value = text.mid(i + 2, 2).toInt(&ok, 16);
        // i + 3 < size makes sure both hex digits exist. Past the end, mid returns too few digits
        // and ok stays false, so a trailing backslash is copied unchanged.
        if (text.at(i) == '\\' && i + 3 < text.size() && text.at(i + 1) == 'x' && ok) {
            bytes.append(char(value));
            // Skips the x and both digits; the loop's ++i then moves past the last of them.
            i += 3;
        } else {
            bytes.append(text.at(i));
        }
    }
    // decodeName turns the raw bytes into a path the way Qt does for file names.
    return QFile::decodeName(bytes);
}

class DesktopTrash
{
public:
    explicit DesktopTrash(const FixtureHome &fx, const QString &dataHome)
    {
        // Keeps everything else from the real environment but points HOME and the XDG folders into
        // the fixture, so gio and gvfs work on the fixture's Trash.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), fx.home());
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        m_env.insert(QStringLiteral("XDG_CACHE_HOME"), fx.rootPath(QStringLiteral("cache")));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), fx.rootPath(QStringLiteral("runtime")));
        // Without this address gio cannot reach the user's running session bus. dbus-run-session
        // in run() supplies a fresh bus instead.
        m_env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // The XDG base directory rules require XDG_RUNTIME_DIR to exist with owner-only access
        // (0700).
        QDir().mkpath(fx.rootPath(QStringLiteral("runtime")));
        QFile::setPermissions(fx.rootPath(QStringLiteral("runtime")), QFileDevice::ReadOwner
                                  | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // All three are needed: gio for the commands, dbus-run-session for the private bus, and the
    // gvfs trash backend at its fixed path.
    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty()
               && !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()
               && QFile::exists(QStringLiteral("/usr/libexec/gvfsd-trash"));
    }

    // Runs `gio trash <arguments>` on a session bus of its own.
    std::optional<QByteArray> run(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        // stdin is the null device, so gio can never sit waiting for input.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral("dbus-run-session"),
                      QStringList{QStringLiteral("--"), QStringLiteral("gio"), QStringLiteral("trash")} + arguments);
        // A timeout after 60 s, a crash or a nonzero exit all count as failure. The process is
        // then killed and reaped, its stderr is logged, and nullopt is returned. Callers use the
        // optional as a pass/fail flag in QVERIFY.
        if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished();
            qWarning() << process.readAllStandardError();
            return std::nullopt;
        }
        return process.readAllStandardOutput();
    }

    Listing list()
    {
        Listing listing;
        // Each output line is "URI<tab>original path". Lines without a tab, or starting with one,
        // are skipped; this includes the empty piece after the final newline. A repeated original
        // path keeps the last URI.
        const auto output = run({QStringLiteral("--list")});
        listing.ok = output.has_value();
        for (const QByteArray &line : output.value_or(QByteArray()).split('\n')) {
            const qsizetype tab = line.indexOf('\t');
            if (tab > 0)
                listing.uriOf.insert(unescapeBytes(line.mid(tab + 1)), QString::fromUtf8(line.left(tab)));
        }
        return listing;
    }

private:
    QProcessEnvironment m_env;
};

// Returns "<missing>" for an unreadable file, so a failed QCOMPARE prints something telling.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestTrashInterop : public QObject
{
    Q_OBJECT
private slots:
    // Order matters: gio must create the home Trash before ours runs. That way the test shows ours
    // adopts that folder instead of making another.
    void desktopTrashAndOursAreOne()
    {
        if (!DesktopTrash::available())
            QSKIP("needs gio (libglib2.0-bin), gvfs and dbus-run-session");
        FixtureHome fx;
        const QString dataHome = fx.homePath(QStringLiteral(".local/share"));
        DesktopTrash desktop(fx, dataHome);

        // The desktop trashes first and so creates the home Trash.
        const QString theirs = fx.writeText(fx.homePath(QStringLiteral("Desktop/theirs.txt")), "theirs");
        QVERIFY(desktop.run({theirs}));
        const QString trashFolder = dataHome + QStringLiteral("/Trash");
        // The inode recorded now is compared at the end to show the folder was never replaced.
        const auto created = lstatPath(trashFolder);
        QVERIFY(created);

        FreedesktopTrash ours(dataHome);
        const QString file = fx.writeText(fx.homePath(QStringLiteral("Downloads/a file (1).txt")), "mine");
        // A non-ASCII name makes gio print escaped bytes, which list() must undo.
        const QString folder = fx.makeFolder(fx.homePath(QStringLiteral("Library/Caches/Café")));
        fx.writeText(folder + QStringLiteral("/blob"), "blob");
        const RemovalOutcome outcome = ours.moveToTrash(foundNow({file, folder}));
        QVERIFY(!outcome.error);
        // The name was free in files/, so the file keeps it unchanged.
        QCOMPARE(outcome.trashed.value(file), trashFolder + QStringLiteral("/files/a file (1).txt"));

        const Listing listing = desktop.list();
        QVERIFY(listing.ok);
        QCOMPARE(QSet<QString>(listing.uriOf.keyBegin(), listing.uriOf.keyEnd()),
                 (QSet<QString>{theirs, file, folder}));

        // gio restores by URI. Afterwards the file is back with its contents, and the info file
        // ours wrote is gone.
        QVERIFY(desktop.run({QStringLiteral("--restore"), listing.uriOf.value(file)}));
        QCOMPARE(contents(file), QByteArray("mine"));
        QVERIFY(!QFile::exists(trashFolder + QStringLiteral("/info/a file (1).txt.trashinfo")));
        // QMap keys come sorted, so .../Desktop/theirs.txt precedes .../Library/Caches/Café.
        QCOMPARE(desktop.list().uriOf.keys(), (QStringList{theirs, folder}));

        // One home Trash: the very folder gio made, nothing beside it.
        QCOMPARE(lstatPath(trashFolder)->st_ino, created->st_ino);
        // (gvfs keeps its own metadata folder beside it.)
        QCOMPARE(QDir(dataHome).entryList({QStringLiteral("*rash*")},
                                          QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Trash"});
        QCOMPARE(ours.trashFilesFolder(), trashFolder + QStringLiteral("/files"));
        // No .Trash or .Trash-uid folder appears at the fixture root, so nothing went to a volume
        // Trash.
        QVERIFY(QDir(fx.root()).entryList({QStringLiteral(".Trash*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTrashInterop)
#include "tst_trashinterop.moc"
