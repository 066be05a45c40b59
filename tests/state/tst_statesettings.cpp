/*
 * Tests how stored settings are decoded into StoredSettings and AppState, and how changes are
 * written back. Data-driven rows write a raw map into the fixture's store. Each row then compares
 * readStoredSettings with the state's getters, so the plain decoder and the live state have to
 * agree. Other tests cover history surviving a restart, unreadable files and FIFOs left untouched,
 * writes made at once on each assignment, change notices sent only for real changes (with list
 * results as the exception), and the disk placeholder shown at first start.
 */
#include "platform/FileInfo.h"
#include "platform/PropertyList.h"
#include "state/StoredSettings.h"
#include "statesupport/StateFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

// Lets StoredSettings be a column type in QTest data rows.
Q_DECLARE_METATYPE(tidwick::StoredSettings)

namespace {

// A fixed UTC time, so values written and read back compare exactly.
const QDateTime sampleDate = QDateTime(QDate(2026, 3, 5), QTime(9, 30), Qt::UTC);

// Default-constructed settings: the expected result for every row whose values are all rejected.
StoredSettings defaults()
{
    return {};
}

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// instead of throwing.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStateSettings : public QObject
{
    Q_OBJECT
private slots:
    // What each stored value gives; a value of the wrong type is as good as absent.
    void storedValuesDecodeStrictly_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<StoredSettings>("expected");

        QTest::newRow("empty store") << QVariantMap() << defaults();

        StoredSettings onboarded;
        onboarded.hasOnboarded = true;
        onboarded.onboardingStep = OnboardingStep::notifications;
        QTest::newRow("onboarded, at the last step")
            << QVariantMap{{settingsKey::hasOnboarded, true},
                           {settingsKey::onboardingStep, QStringLiteral("notifications")}}
            << onboarded;
        // Booleans stored as text or numbers are rejected, so every switch keeps its default.
        QTest::newRow("Boolean as a string or number")
            << QVariantMap{{settingsKey::hasOnboarded, QStringLiteral("true")},
                           {settingsKey::remindWhenReady, QStringLiteral("false")},
                           {settingsKey::showInMenuBar, 0},
                           {settingsKey::alwaysUseTrash, QStringLiteral("NO")}}
            << defaults();
        // Step and schedule names must match in case; "weekly" fails to match, and the result is
        // still the default.
        QTest::newRow("unknown step and schedule in other case")
            << QVariantMap{{settingsKey::onboardingStep, QStringLiteral("Access")},
                           {settingsKey::scanSchedule, QStringLiteral("weekly")}}
            << defaults();
        StoredSettings monthly;
        monthly.schedule = ScanSchedule::monthly;
        // The schedule is stored capitalized, so "Monthly" decodes.
        QTest::newRow("monthly") << QVariantMap{{settingsKey::scanSchedule, QStringLiteral("Monthly")}}
                                 << monthly;
        StoredSettings off;
        off.schedule = ScanSchedule::off;
        off.remindWhenReady = false;
        off.showInMenuBar = false;
        off.alwaysUseTrash = false;
        QTest::newRow("off, and every switch false")
            << QVariantMap{{settingsKey::scanSchedule, QStringLiteral("Off")},
                           {settingsKey::remindWhenReady, false},
                           {settingsKey::showInMenuBar, false},
                           {settingsKey::alwaysUseTrash, false}}
            << off;
        StoredSettings dated;
        dated.lastSweptAt = sampleDate;
        dated.lastScanAt = sampleDate.addDays(1);
        // A remindedAt stored as text is dropped, so the expected settings carry no reminder date.
        QTest::newRow("dates, and a date stored as text")
            << QVariantMap{{settingsKey::lastSweptAt, sampleDate},
                           {settingsKey::lastScanAt, sampleDate.addDays(1)},
                           {settingsKey::remindedAt, sampleDate.toString(Qt::ISODate)}}
            << dated;
        StoredSettings ignoring;
        ignoring.ignoredFolders = {QStringLiteral("/Users/ann/Projects"), QStringLiteral("/Volumes/Work")};
        // "/./" and the trailing slash are removed, and the empty entry is dropped.
        QTest::newRow("ignored folders standardized")
            << QVariantMap{{settingsKey::ignoredFolders,
                            QVariantList{QStringLiteral("/Users/ann/./Projects/"),
                                         QStringLiteral(""), QStringLiteral("/Volumes/Work")}}}
            << ignoring;
        StoredSettings strings;
        strings.ignoredFolders = {QStringLiteral("/a"), QStringLiteral("/b")};
        // Entries that are not strings are skipped, and the strings that remain keep their order.
        QTest::newRow("ignored folders not all strings")
            << QVariantMap{{settingsKey::ignoredFolders, QVariantList{QStringLiteral("/a"), 3,
                                                                      QVariantList{QStringLiteral("/c")},
                                                                      QStringLiteral("/b")}}}
            << strings;
        QVariantList many;
        StoredSettings all;
        // 300,000 entries, all expected back in order, so the decoder must not cap the list.
        for (int i = 0; i < 300'000; ++i) {
            many.append(QStringLiteral("/Users/ann/f%1").arg(i));
            all.ignoredFolders.append(QStringLiteral("/Users/ann/f%1").arg(i));
        }
        QTest::newRow("many ignored folders, each kept") << QVariantMap{{settingsKey::ignoredFolders, many}} << all;
        // A single string is not accepted as a list of folders.
        QTest::newRow("ignored folders as one string")
            << QVariantMap{{settingsKey::ignoredFolders, QStringLiteral("/a")}} << defaults();
        // Bytes that do not decode as history give an empty history.
        QTest::newRow("history that does not decode")
            << QVariantMap{{settingsKey::sweepHistory, QByteArray("[{\"id\":1}]")}} << defaults();
        // History stored as text rather than bytes is ignored.
        QTest::newRow("history as text")
            << QVariantMap{{settingsKey::sweepHistory, QStringLiteral("[]")}} << defaults();
    }
    void storedValuesDecodeStrictly()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(StoredSettings, expected);
        StateFixture fixture;
        fixture.writeSettings(stored);
        // Checked both through the plain decoder and through the state built on the same store.
        QCOMPARE(readStoredSettings(fixture.store()), expected);
        AppState &state = fixture.state();
        QCOMPARE(state.hasOnboarded(), expected.hasOnboarded);
        QCOMPARE(state.onboardingStep(), expected.onboardingStep);
        QCOMPARE(state.schedule(), expected.schedule);
        QCOMPARE(state.alwaysUseTrash(), expected.alwaysUseTrash);
        QCOMPARE(state.ignoredFolders(), expected.ignoredFolders);
        QCOMPARE(state.lastScanAt(), expected.lastScanAt);
    }

    void historyRoundTripsThroughTheStore()
    {
        StateFixture fixture;
        HistoryEntry entry;
        // A fresh id, so the comparison depends on the id being stored.
        entry.id = QUuid::createUuid();
        entry.date = sampleDate;
        entry.summary = QStringLiteral("3 items · 1.2 GB");
        entry.trashed = {{QStringLiteral("/Users/ann/Library/Caches/x"),
                          QStringLiteral("/Users/ann/.local/share/Trash/files/x")}};
        // Setting the history writes it out; restart then reads it back from the store.
        fixture.state().setHistory({entry});
        fixture.restart();
        QCOMPARE(fixture.state().history(), QList<HistoryEntry>{entry});
    }

    // A file that is not a property list: the app starts on defaults and
    // leaves the file as it was until the user changes a setting; then the
    // old bytes are kept beside the new file.
    void unreadableFileIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // The explicit length keeps the leading NUL byte, which a C-string constructor would stop
        // at.
        QTest::newRow("garbage") << QByteArray("\x00\x01not a plist at all", 19);
        // A real property list cut off after 60 bytes.
        QTest::newRow("truncated") << toXmlPropertyList(QVariantMap{{settingsKey::hasOnboarded, true}}).left(60);
        // A well-formed property list whose root is not a dictionary is still unreadable.
        QTest::newRow("root is an array") << toXmlPropertyList(QVariantList{true, QStringLiteral("x")});
    }
    void unreadableFileIsLeftAlone()
    {
        QFETCH(QByteArray, contents);
        StateFixture fixture;
        fixture.home.writeText(fixture.settingsPath, contents);
        AppState &state = fixture.state();
        QVERIFY(fixture.store().readFailed());
        QCOMPARE(state.hasOnboarded(), false);
        QCOMPARE(state.schedule(), ScanSchedule::weekly);
        // Changing the selection and re-reading the volume must not count as changing a setting,
        // so the file stays as it was.
        state.setSelection(SidebarItem::settings);
        state.refreshVolumeFigures();
        // Forces any pending write, so the byte comparison sees the final file.
        fixture.store().flush();
        QCOMPARE(fileBytes(fixture.settingsPath), contents);

        // The first real setting change writes a new file and keeps the old bytes beside it under
        // ".unreadable".
        state.setSchedule(ScanSchedule::monthly);
        QCOMPARE(fixture.savedSettings().value(settingsKey::scanSchedule), QVariant(QStringLiteral("Monthly")));
        QCOMPARE(fileBytes(fixture.settingsPath + QStringLiteral(".unreadable")), contents);
    }

    // A FIFO where the settings file belongs: the state starts on defaults at
    // once, keeps changes in memory, and the FIFO stays as it is.
    void aFifoAtTheSettingsPathIsLeftAlone()
    {
        StateFixture fixture;
        fixture.home.makeFifo(fixture.settingsPath);
        AppState &state = fixture.state();
        QVERIFY(fixture.store().readFailed());
        QCOMPARE(state.hasOnboarded(), false);
        // The change is kept in memory even though it cannot reach the FIFO.
        state.setHasOnboarded(true);
        fixture.store().flush();
        QVERIFY(state.hasOnboarded());
        const auto after = lstatPath(fixture.settingsPath);
        // lstat checks the path itself, so the FIFO must still be there and not have been
        // replaced.
        QVERIFY(after && S_ISFIFO(after->st_mode));
    }

    // Every assignment is written at once, equal or not; a date set to none
    // leaves no key behind.
    void everyAssignmentIsWritten()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        // These values equal the defaults, yet each must still appear in the file.
        state.setHasOnboarded(false);
        state.setOnboardingStep(OnboardingStep::access);
        state.setSchedule(ScanSchedule::off);
        state.setRemindWhenReady(true);
        state.setShowInMenuBar(false);
        state.setAlwaysUseTrash(false);
        state.setLastScanAt(sampleDate);
        state.setRemindedAt(sampleDate);
        state.setIgnoredFolders({QStringLiteral("/Users/ann/Movies")});
        QVariantMap saved = fixture.savedSettings();
        QCOMPARE(saved.value(settingsKey::hasOnboarded), QVariant(false));
        QCOMPARE(saved.value(settingsKey::onboardingStep), QVariant(QStringLiteral("access")));
        QCOMPARE(saved.value(settingsKey::scanSchedule), QVariant(QStringLiteral("Off")));
        QCOMPARE(saved.value(settingsKey::remindWhenReady), QVariant(true));
        QCOMPARE(saved.value(settingsKey::showInMenuBar), QVariant(false));
        QCOMPARE(saved.value(settingsKey::alwaysUseTrash), QVariant(false));
        QCOMPARE(saved.value(settingsKey::lastScanAt).toDateTime(), sampleDate);
        QCOMPARE(saved.value(settingsKey::ignoredFolders).toStringList(),
                 QStringList{QStringLiteral("/Users/ann/Movies")});

        // Clearing one date removes its key and leaves the other date in place.
        state.setLastScanAt(std::nullopt);
        saved = fixture.savedSettings();
        QVERIFY(!saved.contains(settingsKey::lastScanAt));
        QVERIFY(saved.contains(settingsKey::remindedAt));

        // After a restart the values come back from the file, not from memory.
        fixture.restart();
        QCOMPARE(fixture.state().onboardingStep(), OnboardingStep::access);
        QCOMPARE(fixture.state().remindedAt(), sampleDate);
        QCOMPARE(fixture.state().showInMenuBar(), false);
    }

    // Equal values are stored without a notice; result lists notify always.
    void noticesFollowChanges()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        QSignalSpy onboarded(&state, &AppState::hasOnboardedChanged);
        QSignalSpy selection(&state, &AppState::selectionChanged);
        QSignalSpy crumbs(&state, &AppState::crumbItemsChanged);
        QSignalSpy sweepSelection(&state, &AppState::sweepSelectionChanged);
        QSignalSpy disk(&state, &AppState::diskChanged);

        // Assigning values the state already holds sends no notice, although hasOnboarded is still
        // written.
        state.setHasOnboarded(false);
        state.setSelection(SidebarItem::overview);
        state.setSweepSelectionList({});
        state.refreshVolumeFigures();  // the same reading again
        QCOMPARE(onboarded.size(), 0);
        QCOMPARE(selection.size(), 0);
        QCOMPARE(sweepSelection.size(), 0);
        QCOMPARE(disk.size(), 0);
        QVERIFY(fixture.savedSettings().contains(settingsKey::hasOnboarded));

        state.setHasOnboarded(true);
        state.setSelection(SidebarItem::large);
        // A list holding a duplicate reduces to one item, so a later set with that same item is
        // equal and sends no second notice.
        state.setSweepSelectionList({QStringLiteral("caches"), QStringLiteral("caches")});
        state.setSweepSelection({QStringLiteral("caches")});
        QCOMPARE(onboarded.size(), 1);
        QCOMPARE(selection.size(), 1);
        QCOMPARE(sweepSelection.size(), 1);

        // Crumb lists notify on every assignment, even when both are empty.
        state.setCrumbItems({});
        state.setCrumbItems({});
        QCOMPARE(crumbs.size(), 2);

        // A million fewer free bytes makes the reading differ, so it is published.
        fixture.volume->freeBytes -= 1'000'000;
        state.refreshVolumeFigures();
        QCOMPARE(disk.size(), 1);
        QCOMPARE(state.disk().freeBytes, fixture.volume->freeBytes);
    }

    void firstStartShowsPlaceholderWithFreshFigures()
    {
        // At first start the disk shows the fixture volume's name and size, with nothing measured
        // yet.
        StateFixture fixture;
        const DiskUsage &disk = fixture.state().disk();
        QCOMPARE(disk.volumeName, QStringLiteral("Data"));
        QCOMPARE(disk.totalBytes, 500'000'000'000);
        QVERIFY(!disk.isComplete);
        QVERIFY(disk.measured.empty());

        // Without a reading the placeholder keeps its own name and zeros.
        StateFixture blind;
        // Without a volume there is no reading, so the disk stays a default-constructed DiskUsage.
        blind.volume.reset();
        QCOMPARE(blind.state().disk(), DiskUsage());
    }
};

QTEST_GUILESS_MAIN(TestStateSettings)
#include "tst_statesettings.moc"
