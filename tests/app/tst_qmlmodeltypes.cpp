// The model's enumerations as QML sees them, and the shell's small figures.

#include "ModelTypes.h"
#include "app/Formatting.h"

#include <QKeySequence>
#include <QTest>

using namespace tidwick;

// Registers QMetaEnum as a metatype so it can serve as a QTest data column type.
Q_DECLARE_METATYPE(QMetaEnum)

namespace {

// Wraps QMetaEnum::fromType so each row can name a model enumeration by its type alone.
template <class E>
QMetaEnum modelEnum()
{
    return QMetaEnum::fromType<E>();
}

} // namespace

class TestQmlModelTypes : public QObject
{
    Q_OBJECT
private slots:
    void everyValueHasItsCapitalisedName_data()
    {
        QTest::addColumn<QMetaEnum>("model");
        QTest::addColumn<QMetaEnum>("qml");
        // Each row pairs a model enumeration with the enumerator named "Value" on its QML wrapper
        // class.
        const auto row = [](const char *name, QMetaEnum model, const QMetaObject &qml) {
            QTest::newRow(name) << model << qml.enumerator(qml.indexOfEnumerator("Value"));
        };
        row("Safety", modelEnum<Safety>(), qml::SafetyEnum::staticMetaObject);
        row("SweepPreset", modelEnum<SweepPreset>(), qml::SweepPresetEnum::staticMetaObject);
        row("ScanCategory", modelEnum<ScanCategory>(), qml::ScanCategoryEnum::staticMetaObject);
        row("ScanPhase", modelEnum<ScanPhase>(), qml::ScanPhaseEnum::staticMetaObject);
        row("AppSort", modelEnum<AppSort>(), qml::AppSortEnum::staticMetaObject);
        row("FileKind", modelEnum<FileKind>(), qml::FileKindEnum::staticMetaObject);
        row("ScanSchedule", modelEnum<ScanSchedule>(), qml::ScanScheduleEnum::staticMetaObject);
        row("SidebarItem", modelEnum<SidebarItem>(), qml::SidebarItemEnum::staticMetaObject);
        row("OnboardingStep", modelEnum<OnboardingStep>(), qml::OnboardingStepEnum::staticMetaObject);
        row("MenuBarPhase", modelEnum<MenuBarPhase>(), qml::MenuBarPhaseEnum::staticMetaObject);
        row("PermissionStatus", modelEnum<PermissionStatus>(), qml::PermissionStatusEnum::staticMetaObject);
    }

    // Both enumerations must be valid and have the same number of keys. At every index the QML key
    // must be the model key with its first letter upper-cased, carrying the same value; for
    // example, the model key "review" must appear in QML as "Review".
    void everyValueHasItsCapitalisedName()
    {
        QFETCH(QMetaEnum, model);
        QFETCH(QMetaEnum, qml);
        QVERIFY(model.isValid() && qml.isValid());
        QCOMPARE(qml.keyCount(), model.keyCount());
        for (int index = 0; index < model.keyCount(); ++index) {
            QString name = QString::fromLatin1(model.key(index));
            name[0] = name[0].toUpper();
            QCOMPARE(QString::fromLatin1(qml.key(index)), name);
            QCOMPARE(qml.value(index), model.value(index));
        }
    }

    // The rows pin down usedShare as (total − free) / total: 400 total with 100 free gives 0.75. A
    // total under one byte gives 0 rather than dividing by a tiny number, and more free than total
    // gives 0 rather than a negative share.
    void theUsedShare_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("free");
        QTest::addColumn<double>("share");
        QTest::newRow("a quarter free") << 400.0 << 100.0 << 0.75;
        QTest::newRow("empty") << 400.0 << 400.0 << 0.0;
        QTest::newRow("full") << 400.0 << 0.0 << 1.0;
        QTest::newRow("no reading yet") << 0.0 << 0.0 << 0.0;
        QTest::newRow("under a byte") << 0.5 << 0.0 << 0.0;
        QTest::newRow("more free than total") << 100.0 << 150.0 << 0.0;
    }

    void theUsedShare()
    {
        QFETCH(double, total);
        QFETCH(double, free);
        QFETCH(double, share);
        QCOMPARE(usedShare(total, free), share);
    }

    // shortcutText accepts either a shortcut string or a QVariant holding a QKeySequence, and
    // writes it in the platform's native form. An empty QVariant yields an empty string.
    void shortcutsAsThePlatformWritesThem()
    {
        QCOMPARE(shortcutText(QStringLiteral("Ctrl+Shift+S")),
                 QKeySequence(QStringLiteral("Ctrl+Shift+S")).toString(QKeySequence::NativeText));
        QCOMPARE(shortcutText(QVariant::fromValue(QKeySequence(QStringLiteral("Ctrl+,")))),
                 QKeySequence(QStringLiteral("Ctrl+,")).toString(QKeySequence::NativeText));
        QCOMPARE(shortcutText(QVariant()), QString());
    }
};

QTEST_MAIN(TestQmlModelTypes)
#include "tst_qmlmodeltypes.moc"
