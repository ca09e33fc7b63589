/*
 * Replays short sequences of navigation calls on a fresh AppRoute and checks the screen, the menu
 * section and the number of change signals at the end. Each data row spells its calls as words
 * such as "menu" or "back", which the test body turns into method calls. It needs no window, so it
 * runs without a GUI application object.
 */
#include "StrictWarnings.h"
#include "shell/AppRoute.h"

#include <QSignalSpy>
#include <QTest>

using Section = MenuSection;
using Screen = AppRoute::Screen;

class tst_AppRoute : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void startsAtMainScreen()
    {
        AppRoute route;
        QCOMPARE(route.screen(), Screen::main);
        QVERIFY(!route.isMenu());
    }

    void callbacks_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<Section>("section");

        QTest::newRow("menu button") << QStringList{"menu"} << Screen::menu << Section::devices;
        QTest::newRow("AUTO button") << QStringList{"auto"} << Screen::menu << Section::autoHold;
        // For a row that ends on the main screen the section column is only a filler: callbacks()
        // compares the section only while the menu is shown.
        QTest::newRow("menu, back") << QStringList{"menu", "back"} << Screen::main << Section::devices;
        // Each entry into the menu starts at the section its route carries.
        QTest::newRow("AUTO, back, menu") << QStringList{"auto", "back", "menu"} << Screen::menu << Section::devices;
        QTest::newRow("menu, back, AUTO") << QStringList{"menu", "back", "auto"} << Screen::menu << Section::autoHold;
        QTest::newRow("back on main") << QStringList{"back"} << Screen::main << Section::devices;
        QTest::newRow("pressure card") << QStringList{"log"} << Screen::menu << Section::log;
        QTest::newRow("pressure card, back, menu")
            << QStringList{"log", "back", "menu"} << Screen::menu << Section::devices;
    }

    void callbacks()
    {
        QFETCH(QStringList, calls);
        QFETCH(Screen, screen);
        QFETCH(Section, section);

        AppRoute route;
        // The spy is attached before the first call, so it counts the whole sequence: "log",
        // "back", "menu" must give 3, and "back" on the main screen still gives 1.
        QSignalSpy changed(&route, &AppRoute::routeChanged);
        // Words other than the three named ones run as "back", so a new kind of call needs its own
        // branch here.
        for (const QString &call : calls) {
            if (call == "menu")
                route.navigateToMenu();
            else if (call == "auto")
                route.navigateToAuto();
            else if (call == "log")
                route.navigateToLog();
            else
                route.navigateBack();
        }
        QCOMPARE(route.screen(), screen);
        QCOMPARE(route.isMenu(), screen == Screen::menu);
        if (screen == Screen::menu) {
            QCOMPARE(route.section(), section);
            QCOMPARE(route.property("section").value<Section>(), section);
        }
        // Every assignment notifies, also one that changes nothing.
        QCOMPARE(changed.count(), calls.size());
    }
};

QTEST_GUILESS_MAIN(tst_AppRoute)
#include "tst_AppRoute.moc"
