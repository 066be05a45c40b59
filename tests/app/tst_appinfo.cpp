/*
 * Checks the version line and the acknowledgements text. appVersionText puts ? for any missing
 * version or build. The running build's own line must carry real numbers. The acknowledgements
 * must name each library, font and license listed. A text resource that does not exist reads as an
 * empty string.
 */
#include "app/AppInfo.h"

#include <QRegularExpression>
#include <QTest>

using namespace tidwick;

// Lets std::optional<QString> go through QTest data columns, so a row can leave the version or
// build unset.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAppInfo : public QObject
{
    Q_OBJECT
private slots:
    void versionText_data()
    {
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<std::optional<QString>>("build");
        QTest::addColumn<QString>("text");
        using Value = std::optional<QString>;
        QTest::newRow("both") << Value(QStringLiteral("1.4.0")) << Value(QStringLiteral("212"))
                              << "Version 1.4.0 (212)";
        QTest::newRow("no build") << Value(QStringLiteral("1.4.0")) << Value() << "Version 1.4.0 (?)";
        QTest::newRow("neither") << Value() << Value() << "Version ? (?)";
    }

    void versionText()
    {
        QFETCH(std::optional<QString>, version);
        QFETCH(std::optional<QString>, build);
        QFETCH(QString, text);
        QCOMPARE(appVersionText(version, build), text);
    }

    void theBuildsVersionIsShown()
    {
        // Accepts dot-separated digits, then any build text in parentheses that has no ?, ( or );
        // the (?) placeholder therefore fails, so the build must have stamped a real build number.
        static const QRegularExpression pattern(QStringLiteral("^Version \\d+(\\.\\d+)* \\([^?()]+\\)$"));
        QVERIFY2(pattern.match(AppInfo::instance()->versionText()).hasMatch(),
                 qPrintable(AppInfo::instance()->versionText()));
    }

    void acknowledgementsNameWhatWeUse()
    {
        const QString text = AppInfo::instance()->loadAcknowledgements();
        for (const char *name : {"Qt 6", "LGPL-3.0", "libplist", "LGPL-2.1", "ICU", "Unicode-DFS-2016", "Inter",
                                 "JetBrains Mono", "OFL-1.1"})
            QVERIFY2(text.contains(QLatin1String(name)), name);
    }

    void aMissingTextReadsEmpty()
    {
        QCOMPARE(readTextResource(QStringLiteral(":/tidwick/Nothing.txt")), QString());
    }
};

QTEST_GUILESS_MAIN(TestAppInfo)
#include "tst_appinfo.moc"
