/*
 * Checks the fixed tables behind the menu tabs: the title of each section, the mapping from a tab
 * index to a section, and the addresses of the QML files. The functions take plain values and keep
 * no state between calls, so no rig or view model is needed.
 */
#include "StrictWarnings.h"
#include "ui/menu/MenuSection.h"

#include <QFile>
#include <QTest>
#include <QUrl>

using Section = MenuSection;

class tst_MenuSection : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void titles_data()
    {
        QTest::addColumn<Section>("section");
        QTest::addColumn<QString>("title");
        QTest::newRow("devices") << Section::devices << QStringLiteral("MENTETT ESZKÖZÖK");
        QTest::newRow("scan") << Section::scan << QStringLiteral("ÚJ ESZKÖZ KERESÉSE");
        QTest::newRow("appearance") << Section::appearance << QStringLiteral("MEGJELENÉS");
        QTest::newRow("pressure") << Section::pressure << QStringLiteral("NYOMÁSMÉRŐ");
        QTest::newRow("autoHold") << Section::autoHold << QStringLiteral("AUTO NYOMÁSTARTÁS");
        QTest::newRow("log") << Section::log << QStringLiteral("NAPLÓ");
        QTest::newRow("info") << Section::info << QStringLiteral("INFO");
    }

    void titles()
    {
        QFETCH(Section, section);
        QFETCH(QString, title);
        QCOMPARE(MenuSections::title(section), title);
    }

    void tabOrder()
    {
        // A valid index gives a section wrapped in an optional; anything outside 0 to 6 gives
        // nullopt instead of a nearby section.
        QCOMPARE(MenuSections::fromIndex(0), std::optional<Section>(Section::devices));
        QCOMPARE(MenuSections::fromIndex(4), std::optional<Section>(Section::autoHold));
        QCOMPARE(MenuSections::fromIndex(5), std::optional<Section>(Section::log));
        QCOMPARE(MenuSections::fromIndex(6), std::optional<Section>(Section::info));
        QCOMPARE(MenuSections::fromIndex(-1), std::nullopt);
        QCOMPARE(MenuSections::fromIndex(7), std::nullopt);
    }

    // The sections' folders do not show in the addresses.
    void addressesReachTheModulesFiles()
    {
        QVERIFY(QFile::exists(QUrl(MenuSections::screenUrl()).path().prepend(u':')));
        for (Section section : MenuSections::kAll) {
            // QFile does not open qrc URLs, so the path is turned into a resource path:
            // qrc:/a/B.qml has the path /a/B.qml and becomes :/a/B.qml.
            const QString file = QUrl(MenuSections::viewUrl(section)).path().prepend(u':');
            QVERIFY2(QFile::exists(file), qPrintable(file));
        }
    }
};

QTEST_GUILESS_MAIN(tst_MenuSection)
#include "tst_MenuSection.moc"
