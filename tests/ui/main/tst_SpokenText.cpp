/*
 * Pins down the exact Hungarian sentences built for pressures, relays, the link state and the car
 * name button. The data rows feed one reading or state each into a SpokenText function and compare
 * the whole string, so a changed space or comma fails too. The calls depend on their arguments
 * alone here, so the rows can run in any order.
 */
#include "StrictWarnings.h"
#include "ui/main/SpokenText.h"

#include <QTest>

#include <limits>

// What a screen reader says for the main screen's readings.
class tst_SpokenText : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void pressure_data()
    {
        // Column types must match the row values exactly, which is why the numbers below carry an
        // f: a double in a float column is rejected by Qt Test.
        QTest::addColumn<float>("psi");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("adsOk");
        QTest::addColumn<bool>("hasTarget");
        QTest::addColumn<float>("target");
        QTest::addColumn<QString>("spoken");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // One decimal is spoken, so 12.345 becomes 12.3.
        QTest::newRow("reading") << 12.345f << true << true << false << 0.0f << "ELSŐ TENGELY: 12.3 psi";
        QTest::newRow("negative reads as zero") << -4.0f << true << true << false << 0.0f << "ELSŐ TENGELY: 0.0 psi";
        // The target is cut to a whole number, not rounded: 65.9 is spoken as 65.
        QTest::newRow("with its hold target")
            << 64.0f << true << true << true << 65.9f << "ELSŐ TENGELY: 64.0 psi, cél: 65 psi";
        // NaN has no whole number to speak, so the target part is left out and the reading stays.
        QTest::newRow("target without a whole number")
            << 64.0f << true << true << true << nan << "ELSŐ TENGELY: 64.0 psi";
        // Without a login neither the pressure nor the target is spoken, although both are passed
        // in.
        QTest::newRow("not logged in") << 64.0f << false << true << true << 65.0f << "ELSŐ TENGELY: nincs adat";
        QTest::newRow("converter fault") << 64.0f << true << false << false << 0.0f << "ELSŐ TENGELY: nyomásmérő hiba";
    }
    void pressure()
    {
        QFETCH(float, psi);
        QFETCH(bool, enabled);
        QFETCH(bool, adsOk);
        QFETCH(bool, hasTarget);
        QFETCH(float, target);
        QFETCH(QString, spoken);
        QCOMPARE(SpokenText::pressure(QStringLiteral("ELSŐ TENGELY"), psi, enabled, adsOk, hasTarget, target), spoken);
    }

    void relay_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("on") << true << true << "R1 ELÖL FEL.: bekapcsolva";
        QTest::newRow("off") << false << true << "R1 ELÖL FEL.: kikapcsolva";
        // The active flag is true here, but without a login it must not be spoken as a state.
        QTest::newRow("not logged in") << true << false << "R1 ELÖL FEL.: nincs adat";
    }
    void relay()
    {
        QFETCH(bool, active);
        QFETCH(bool, enabled);
        QFETCH(QString, spoken);
        // The label holds a line break, which has to come out as a space in the sentence.
        QCOMPARE(SpokenText::relay(QStringLiteral("R1\nELÖL FEL."), active, enabled), spoken);
    }

    void link_data()
    {
        QTest::addColumn<BleConnectionState>("state");
        QTest::addColumn<QString>("spoken");
        using S = BleConnectionState;
        QTest::newRow("disconnected") << S::disconnected << "Kapcsolat: nincs kapcsolat";
        QTest::newRow("scanning") << S::scanning << "Kapcsolat: keresés";
        QTest::newRow("connecting") << S::connecting << "Kapcsolat: csatlakozás";
        // Connected is spoken like connecting, because the link is not usable until the login has
        // gone through.
        QTest::newRow("connected") << S::connected << "Kapcsolat: csatlakozás";
        QTest::newRow("authenticating") << S::authenticating << "Kapcsolat: PIN ellenőrzése";
        // Only the closing 01 of the device name passed in link() is spoken, and only in this
        // state.
        QTest::newRow("authenticated") << S::authenticated << "Kapcsolat: aktív, 01";
        QTest::newRow("error") << S::error << "Kapcsolat: hiba";
    }
    void link()
    {
        QFETCH(BleConnectionState, state);
        QFETCH(QString, spoken);
        QCOMPARE(SpokenText::link(state, QStringLiteral("Zarvek Air Ride 01")), spoken);
    }

    void carNameButton()
    {
        // The name is spoken in capitals, whatever case it was given in.
        QCOMPARE(SpokenText::carNameButton(QStringLiteral("Kombi")), QStringLiteral("Autónév: KOMBI, szerkesztés"));
    }
};

QTEST_MAIN(tst_SpokenText)
#include "tst_SpokenText.moc"
