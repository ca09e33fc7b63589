/*
 * Pins the exact text of relay commands in both directions: building the on and off words from a
 * drive control, and reading command text back. Qt Test runs each test function once per row of
 * its matching _data function, and the row's columns are fetched by name. The two tests meet in
 * isRelayOff(): a release built for a control must read as repeatable, while the reading table
 * also holds off commands that parse but are not repeated.
 */
#include "StrictWarnings.h"
#include "link/CommandFormat.h"

#include <QTest>

// The relay words: what each drive control sends, and how relay commands read back.
class tst_CommandFormat : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void driveControlTexts_data()
    {
        QTest::addColumn<DriveControl>("control");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("front up") << DriveControl::frontUp << "R1:ON"
                                  << "R1:OFF";
        QTest::newRow("front down") << DriveControl::frontDown << "R2:ON"
                                    << "R2:OFF";
        QTest::newRow("rear up") << DriveControl::rearUp << "R3:ON"
                                 << "R3:OFF";
        QTest::newRow("rear down") << DriveControl::rearDown << "R4:ON"
                                   << "R4:OFF";
        // The selector joins the digits of the two single controls: front up is 1 and rear up is
        // 3, so all up is 13, sent as one command. In the same way 2 and 4 give 24 for all down.
        QTest::newRow("all up") << DriveControl::allUp << "R13:ON"
                                << "R13:OFF";
        QTest::newRow("all down") << DriveControl::allDown << "R24:ON"
                                  << "R24:OFF";
    }
    void driveControlTexts()
    {
        QFETCH(DriveControl, control);
        QFETCH(QString, on);
        QFETCH(QString, off);
        QCOMPARE(CommandFormat::relayOn(control), on);
        QCOMPARE(CommandFormat::relayOff(control), off);
        // The link repeats a lost release only when it reads as one.
        QVERIFY(CommandFormat::isRelayOff(CommandFormat::relayOff(control)));
        // An on word that read as a release would be repeated like one.
        QVERIFY(!CommandFormat::isRelayOff(CommandFormat::relayOn(control)));
    }

    // How a typed or written relay command reads: the console's tracking
    // takes any selector, the link's repeat only relays 1 to 4.
    void relayCommandReading_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("relayCommand");
        // Narrower than relayCommand: "R1:off" has the shape of a relay command, yet it switches
        // nothing.
        QTest::addColumn<bool>("isSwitch");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("repeatableOff");
        QTest::newRow("on") << "R1:ON" << true << true << "1" << true << false;
        QTest::newRow("combined off") << "R24:OFF" << true << true << "24" << false << true;
        // Relays 5 and 0 still parse as switches; they fall outside 1 to 4 and so are not
        // repeated. "R24:OFF" above passes because both its digits are in range.
        QTest::newRow("relay 5 off") << "R5:OFF" << true << true << "5" << false << false;
        QTest::newRow("relay 0 off") << "R0:OFF" << true << true << "0" << false << false;
        // The word is compared whole and with its case, so neither "off" nor "OFFX" counts as OFF.
        QTest::newRow("lower case word") << "R1:off" << true << false << "" << false << false;
        QTest::newRow("word with a tail") << "R1:OFFX" << true << false << "" << false << false;
        QTest::newRow("no word") << "R1:" << true << false << "" << false << false;
        QTest::newRow("no selector") << "R:OFF" << false << false << "" << false << false;
        QTest::newRow("letter selector") << "RX:OFF" << false << false << "" << false << false;
        QTest::newRow("no colon") << "R1" << false << false << "" << false << false;
        QTest::newRow("lower case r") << "r1:OFF" << false << false << "" << false << false;
        // Nothing is trimmed before the R is looked for.
        QTest::newRow("leading space") << " R1:OFF" << false << false << "" << false << false;
        QTest::newRow("other command") << "RESET" << false << false << "" << false << false;
        QTest::newRow("empty") << "" << false << false << "" << false << false;
    }
    void relayCommandReading()
    {
        QFETCH(QString, command);
        QFETCH(bool, relayCommand);
        QFETCH(bool, isSwitch);
        QFETCH(QString, selector);
        QFETCH(bool, on);
        QFETCH(bool, repeatableOff);
        QCOMPARE(CommandFormat::isRelayCommand(command), relayCommand);
        const std::optional<CommandFormat::RelaySwitch> relay = CommandFormat::parseRelaySwitch(command);
        QCOMPARE(relay.has_value(), isSwitch);
        // In rows without a switch, selector and on are fillers and are not compared.
        if (relay) {
            QCOMPARE(relay->selector, selector);
            QCOMPARE(relay->on, on);
            // The parts must rebuild the same text: "R24:OFF" gives selector "24" and on false,
            // and these give "R24:OFF" again.
            QCOMPARE(CommandFormat::relaySwitch(relay->selector, relay->on), command);
        }
        // Stands outside the condition so that text which is no switch is checked as well.
        QCOMPARE(CommandFormat::isRelayOff(command), repeatableOff);
    }
};

QTEST_GUILESS_MAIN(tst_CommandFormat)
#include "tst_CommandFormat.moc"
