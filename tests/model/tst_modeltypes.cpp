/*
 * Checks the model's small value types by asserting on what they return. Enum raw strings are
 * expected to round-trip and to match only their exact spelling. The remaining slots cover safety
 * labels, installed-app size and launch-agent detection, child lookup by name in a storage tree,
 * byte totals that saturate, and equality of result values over both their case and their payload.
 */
#include "model/CleanupItem.h"
#include "model/Enums.h"
#include "model/InstalledApp.h"
#include "model/Results.h"
#include "model/StorageNode.h"

#include <QTest>
#include <limits>

using namespace tidwick;

class TestModelTypes : public QObject
{
    Q_OBJECT
private slots:
    // Each enumerator in the three all* lists must survive toRawValue then fromRawValue unchanged;
    // SidebarItem and OnboardingStep are only checked for one known spelling each.
    void rawValuesRoundTrip()
    {
        for (FileKind kind : allFileKinds)
            QCOMPARE(fromRawValue<FileKind>(toRawValue(kind)), kind);
        for (ScanCategory category : allScanCategories)
            QCOMPARE(fromRawValue<ScanCategory>(toRawValue(category)), category);
        for (ScanSchedule schedule : allScanSchedules)
            QCOMPARE(fromRawValue<ScanSchedule>(toRawValue(schedule)), schedule);
        QCOMPARE(toRawValue(SidebarItem::large), QStringLiteral("large"));
        QCOMPARE(toRawValue(OnboardingStep::notifications), QStringLiteral("notifications"));
    }

    void rawValuesAreExact_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("isFileKind");
        // Only this exact spelling parses: other case, the enumerator's own identifier, a trailing
        // space or an empty string each give no value.
        QTest::newRow("exact") << "Disk Images" << true;
        QTest::newRow("lower case") << "disk images" << false;
        QTest::newRow("case name") << "diskImage" << false;
        QTest::newRow("padded") << "Video " << false;
        QTest::newRow("empty") << "" << false;
    }
    void rawValuesAreExact()
    {
        QFETCH(QString, raw);
        QFETCH(bool, isFileKind);
        QCOMPARE(fromRawValue<FileKind>(raw).has_value(), isFileKind);
        // A null string and the word "weekly" both read as no schedule.
        QVERIFY(!fromRawValue<ScanSchedule>(QString()));
        QVERIFY(!fromRawValue<ScanSchedule>(QStringLiteral("weekly")));
        QCOMPARE(fromRawValue<FileKind>(QStringLiteral("Disk Images")), FileKind::diskImage);
    }

    void safetyLabels()
    {
        QCOMPARE(safetyLabel(Safety::safe), QStringLiteral("Safe to sweep"));
        QCOMPARE(safetyLabel(Safety::regenerates), QStringLiteral("Will regenerate"));
        QCOMPARE(safetyLabel(Safety::review), QStringLiteral("Review first"));
    }

    void installedAppSizesAndAgents()
    {
        InstalledApp app;
        // A default app has no parts, so its size is zero and it reports no launch agents.
        QCOMPARE(app.sizeMB(), 0.0);
        QVERIFY(!app.hasLaunchAgents());
        app.parts = {{QStringLiteral("Application"), QStringLiteral("/A.app"), 1'500'000, false},
                     {QStringLiteral("Launch Agents"), QStringLiteral("/x.plist"), 4'096, false}};
        // Part sizes are bytes divided by one million, so 1,500,000 + 4,096 bytes gives 1.5 +
        // 0.004096.
        QCOMPARE(app.sizeMB(), 1.5 + 0.004096);
        // With a part labelled "Launch Agents" present, hasLaunchAgents holds.
        QVERIFY(app.hasLaunchAgents());
    }

    void storageChildByName()
    {
        StorageNode root{QStringLiteral("root"), std::nullopt, StorageNode::Kind::folder, 30, {}};
        root.children = {{QStringLiteral("a"), QStringLiteral("/a"), StorageNode::Kind::folder, 10, {}},
                         {QStringLiteral("b"), std::nullopt, StorageNode::Kind::rest, 5, {}},
                         {QStringLiteral("a"), QStringLiteral("/a2"), StorageNode::Kind::file, 15, {}}};
        // Two children share the name "a"; child returns the first in order (url "/a", not "/a2"),
        // and an unknown name gives null.
        QCOMPARE(root.child(QStringLiteral("a"))->url, QStringLiteral("/a"));
        QCOMPARE(root.child(QStringLiteral("b"))->kind, StorageNode::Kind::rest);
        QVERIFY(!root.child(QStringLiteral("c")));
    }

    void partsTotalSaturates()
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        // Part sizes add normally when the sum fits (3 + 4 = 7), but adding two qint64 maximums
        // stops at the maximum instead of wrapping.
        QCOMPARE(CleanupAction::trash({{QStringLiteral("/a"), 3}, {QStringLiteral("/b"), 4}}).partsBytes(), 7);
        QCOMPARE(CleanupAction::trash({{QStringLiteral("/a"), most}, {QStringLiteral("/b"), most}}).partsBytes(),
                 most);
    }

    void resultEqualityComparesCaseAndPayload()
    {
        // Equal only with the same case and the same payload: a different flag or message makes
        // two results unequal, and a removal never equals a failure.
        QCOMPARE(UninstallResult::removed(QStringLiteral("Slack"), 1.5, true),
                 UninstallResult::removed(QStringLiteral("Slack"), 1.5, true));
        QVERIFY(!(UninstallResult::removed(QStringLiteral("Slack"), 1.5, true)
                  == UninstallResult::removed(QStringLiteral("Slack"), 1.5, false)));
        QVERIFY(!(UninstallResult::failed(QStringLiteral("x")) == UninstallResult::failed(QStringLiteral("y"))));
        QCOMPARE(TrashResult::removed(2, 300), TrashResult::removed(2, 300));
        QVERIFY(!(TrashResult::removed(2, 300) == TrashResult::failed(QString())));
    }
};

QTEST_GUILESS_MAIN(TestModelTypes)
#include "tst_modeltypes.moc"
