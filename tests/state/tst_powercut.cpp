// A power cut during or just after a sweep to the Trash, as the disk holds
// it: the home, its Trash and the history on an ext4 file system (default
// options) in an image file on a loop device. At the cut the image is
// copied while mounted: the copy holds what the kernel had sent to the
// disk, and nothing it kept only in memory. The next start runs over the
// copy, mounted where the disk was.
#include "platform/FileInfo.h"
#include "platform/TrashInfo.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/FileFaults.h"
#include "support/HookedTrash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

bool g_privateMounts = false;

// The disk: an image mounted at `folder`; cut() copies it as it is now.
class CutDisk
{
public:
    CutDisk()
        : m_image(m_temp.path() + QStringLiteral("/home.img")), m_cut(m_image + QStringLiteral(".cut")),
          m_folder(m_temp.path() + QStringLiteral("/disk"))
    {
        if (!LoopDrive::makeExt4(m_image) || !QDir().mkpath(m_folder))
            return;
        m_made = true;
        m_drive = std::make_unique<LoopDrive>(m_image, m_folder);
    }

    bool isMade() const { return m_made; }
    bool isMounted() const { return m_drive && m_drive->isMounted(); }
    QString folder() const { return m_folder; }

    // Everything written so far on the disk, as files long in place are.
    bool settle() const
    {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        return synced;
    }

    // What the disk holds this moment: a plain copy of the image.
    bool cut()
    {
        QFile from(m_image);
        QFile to(m_cut);
        if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly))
            return false;
        while (!from.atEnd()) {
            const QByteArray block = from.read(1 << 20);
            if (block.isEmpty() || to.write(block) != block.size())
                return false;
        }
        return true;
    }

    // The power is back: the disk as the cut left it, where it was.
    bool restart()
    {
        m_drive.reset();
        m_drive = std::make_unique<LoopDrive>(m_cut, m_folder);
        return m_drive->isMounted();
    }

private:
    QTemporaryDir m_temp;
    QString m_image;
    QString m_cut;
    QString m_folder;
    bool m_made = false;
    std::unique_ptr<LoopDrive> m_drive;
};

QString infoFileOf(const QString &trashPath)
{
    return parentFolder(parentFolder(trashPath)) + QStringLiteral("/info/") + fileName(trashPath)
           + QStringLiteral(".trashinfo");
}

// How many records in `info` hold no text.
int emptiedRecords(const QString &info)
{
    int emptied = 0;
    for (const QString &name : folderEntries(info))
        emptied += isEmptiedTrashInfo(fileText(info + QLatin1Char('/') + name)) ? 1 : 0;
    return emptied;
}

} // namespace

class TestPowerCut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_privateMounts = enterPrivateMountNamespace(); }

    // Every item the disk holds in the Trash after the cut is in the
    // history, its .trashinfo names its place, and Restore brings it back;
    // no .trashinfo is left for an item that stayed in its place.
    void everyItemInTheTrashComesBack_data()
    {
        QTest::addColumn<int>("folders");
        QTest::addColumn<int>("cutAtSync");  // 0: once the sweep's entry is on disk
        QTest::addColumn<int>("inTrash");    // what reached the Trash on the disk
        QTest::newRow("just after a finished sweep of 10 folders") << 10 << 0 << 10;
        QTest::newRow("a sweep of 70 folders, its second batch recorded, not moved") << 70 << 2 << 64;
    }
    void everyItemInTheTrashComesBack()
    {
        QFETCH(int, folders);
        QFETCH(int, cutAtSync);
        QFETCH(int, inTrash);
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a loop device");
        CutDisk disk;
        if (!disk.isMade())
            QSKIP("mkfs.ext4 is missing or failed: no disk image");
        if (!disk.isMounted())
            QSKIP("loop devices are unavailable here: the disk image can't be mounted");

        QStringList places;
        QString files;
        {
            StateFixture fixture(disk.folder());
            const QString dataHome = fixture.home.homePath(QStringLiteral(".local/share"));
            files = dataHome + QStringLiteral("/Trash/files");
            auto trash = std::make_shared<HookedTrash>(dataHome);
            bool cut = false;
            trash->synced = [&](int sync) {
                if (sync == cutAtSync)
                    cut = disk.cut();
            };
            fixture.removalService = trash;
            for (int i = 1; i <= folders; ++i) {
                const QString folder = fixture.home.homePath(QStringLiteral("Library/Caches/app%1").arg(i));
                fixture.home.writeText(folder + QStringLiteral("/cache.db"), folder.toUtf8());
                places.append(folder);
            }
            QVERIFY(disk.settle());
            AppState &state = fixture.state();
            state.sweepSelected({trashItem(QStringLiteral("caches"), places)}, std::nullopt);
            QTRY_VERIFY_WITH_TIMEOUT(!state.isSweeping(), 30'000);
            QCOMPARE(state.history().size(), 1);
            // Its journal goes once the entry is on disk.
            QTRY_VERIFY(folderEntries(fixture.historyFolder).filter(QStringLiteral(".journal")).isEmpty());
            if (cutAtSync == 0)
                cut = disk.cut();
            QVERIFY(cut);
        }
        QVERIFY(disk.restart());

        QCOMPARE(folderEntries(files).size(), inTrash);
        const QString info = parentFolder(files) + QStringLiteral("/info");
        if (emptiedRecords(info) == 0)
            QSKIP("a sync elsewhere put every record on the disk before the cut: nothing for this run to mend");
        StateFixture fixture(disk.folder());
        fixture.removalService = std::make_shared<HookedTrash>(fixture.home.homePath(QStringLiteral(".local/share")));
        AppState &state = fixture.state();
        QTRY_COMPARE(state.history().size(), 1);
        const HistoryEntry entry = state.history().first();
        QCOMPARE(entry.trashed.size(), inTrash);
        QStringList inTheTrash;
        for (const QString &trashPath : entry.trashed.values())
            inTheTrash.append(fileName(trashPath));
        inTheTrash.sort();
        QCOMPARE(inTheTrash, folderEntries(files));
        for (auto it = entry.trashed.begin(); it != entry.trashed.end(); ++it)
            QTRY_COMPARE(trashInfoPath(fileText(infoFileOf(it.value()))), std::optional<QString>(it.key()));
        QStringList records;
        for (const QString &name : inTheTrash)
            records.append(name + QStringLiteral(".trashinfo"));
        QCOMPARE(folderEntries(info), records);
        QTRY_VERIFY(folderEntries(fixture.historyFolder).filter(QStringLiteral(".journal")).isEmpty());

        QVERIFY(putBackAndWait(state, entry, 30'000));
        for (const QString &place : places)
            QCOMPARE(fileText(place + QStringLiteral("/cache.db")), place.toUtf8());
        QVERIFY(state.history().first().restored);
        QVERIFY(state.restoreProblem().isEmpty());
        QVERIFY(folderEntries(files).isEmpty());
        QVERIFY(folderEntries(info).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_powercut.moc"
