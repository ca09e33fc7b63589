/*
 * Checks how BleManager sends command text to a simulated controller: which commands wait in its
 * queue, when the queue may send, and which write type a command leaves with. A test drives a
 * fresh harness through the link's calls, moves its clock by hand and compares the writes the
 * simulated peripheral recorded. Queued commands leave one per timer tick once the link is logged
 * in, while a login and the two direct write calls do not wait for a tick. Tests of the queue
 * advance the clock first, so their expected writes follow from the ticks passed.
 */
#include "LinkHarness.h"
#include "LocaleGuard.h"
#include "StrictWarnings.h"

#include <QTest>

using Write = SimulatedPeripheral::Write;
using Writes = QList<SimulatedPeripheral::Write>;

class tst_BleManagerQueue : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again before each data row, so the
    // warning rule is set up anew every time.
    void init() { failOnAnyWarning(); }

    void loginRequestsGoOutOnTimerTicks();
    void burstGoesOutOneCommandPerTick();
    void gateHoldsCommandsUntilLogin();
    void queueSurvivesConnectionLoss();
    void disconnectEmptiesQueue();
    void scanLeavesQueueFlowing();
    void writeType_data();
    void writeType();
    void relayCommandWhileAuthenticatingIsDropped();
    void withResponsePathNeedsNoLogin();
    void writesNeedRxCharacteristic();
    void unencodableCommandIsNotWritten();
    void commandTexts_data();
    void commandTexts();
};

void tst_BleManagerQueue::loginRequestsGoOutOnTimerTicks()
{
    InstantLinkHarness h;
    h.connectToLoginPrompt(QStringLiteral("4962")); // t = 350 ms
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
    h.reply("AUTH_OK");
    // The timer ticks every 65 ms from construction: 390, 455, 520.
    h.clock.advance(389 - 350);
    // 350 + 39 = 389, one millisecond before the tick at 390: only the login, which waited for no
    // tick, is out.
    QCOMPARE(h.writtenBytes().size(), 1);
    h.clock.advance(1);
    QCOMPARE(h.writtenBytes(), QList<QByteArray>({"AUTH:4962", "STATUS"}));
    // Stops at 454, just short of the tick at 455, to show that the tick at 390 sent one request
    // and left the others waiting.
    h.clock.advance(64);
    QCOMPARE(h.writtenBytes().size(), 2);
    h.clock.advance(1);
    h.clock.advance(65);
    QCOMPARE(h.writtenBytes(), QList<QByteArray>({"AUTH:4962", "STATUS", "CAL_GET", "HOLD_GET"}));
    QVERIFY(h.link.commandQueue().isEmpty());
}

void tst_BleManagerQueue::burstGoesOutOneCommandPerTick()
{
    InstantLinkHarness h;
    h.login();
    // CAL_SAVE stands here twice: the queue has to keep both and their places, not merge equal
    // commands.
    const QStringList commands{"CAL_ZERO:0", "CAL_SAVE", "HOLD:OFF", "CAL_GET", "CAL_SAVE"};
    for (const QString &c : commands)
        h.link.enqueue(c);
    // Starts empty, so login() has to leave neither recorded writes nor waiting requests behind.
    // The whole list is compared after each tick, so two commands in one tick, or two in the wrong
    // order, fail right there.
    QList<QByteArray> expected;
    for (const QString &c : commands) {
        h.clock.advance(BleManager::kQueueInterval.count());
        expected.append(c.toUtf8());
        QCOMPARE(h.writtenBytes(), expected);
    }
    for (const Write &w : h.controller->writes())
        QCOMPARE(w.type, BleWriteType::withoutResponse);
}

void tst_BleManagerQueue::gateHoldsCommandsUntilLogin()
{
    InstantLinkHarness h;
    h.connectToLoginPrompt();
    h.reply("AUTH_FAIL"); // connected, not logged in
    h.link.enqueue(QStringLiteral("HOLD:OFF"));
    // Ten ticks pass with the gate closed: the command must be neither written nor thrown away.
    h.clock.advance(10 * BleManager::kQueueInterval.count());
    QVERIFY(h.controller->writes().isEmpty());
    QCOMPARE(h.link.commandQueue(), QStringList{"HOLD:OFF"});

    h.link.authenticate(QStringLiteral("4962"));
    h.reply("AUTH_OK");
    h.clock.advance(4 * BleManager::kQueueInterval.count());
    // The login overtakes HOLD:OFF because it bypasses the queue. AUTH_OK then puts its three
    // requests behind the command already waiting, which makes four ticks for four commands.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>({"AUTH:4962", "HOLD:OFF", "STATUS", "CAL_GET", "HOLD_GET"}));
}

void tst_BleManagerQueue::queueSurvivesConnectionLoss()
{
    InstantLinkHarness h;
    h.link.startAutoScan({{LinkHarness::kControllerIdText, QStringLiteral("4962")}});
    h.settle();
    h.clock.advance(BleManager::kLoginDelay.count());
    h.reply("AUTH_OK");
    // One tick each for STATUS, CAL_GET and HOLD_GET, so the queue is empty before the connection
    // drops and later writes belong to the second login.
    h.clock.advance(3 * BleManager::kQueueInterval.count());
    h.controller->clearWrites();

    h.controller->dropConnection();
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::disconnected);
    // Queued while there is no connection at all. Nothing calls connect() afterwards: the auto
    // scan started above has to bring the link back by itself.
    h.link.holdOn(65, 52);
    h.clock.advance(BleManager::kReconnectDelay.count());
    h.clock.advance(BleManager::kLoginDelay.count());
    // The queue timer's interval also runs during both delays, yet only the login may be out,
    // since a new connection has to log in again before the gate opens.
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});
    h.reply("AUTH_OK");
    h.clock.advance(4 * BleManager::kQueueInterval.count());
    QCOMPARE(h.writtenBytes(), QList<QByteArray>({"AUTH:4962", "HOLD:65.0,52.0", "STATUS", "CAL_GET", "HOLD_GET"}));
}

void tst_BleManagerQueue::disconnectEmptiesQueue()
{
    InstantLinkHarness h;
    h.login();
    h.link.enqueue(QStringLiteral("CAL_SAVE"));
    h.link.disconnect();
    // Checked before settle(), so the call itself has to empty the queue, not the later report
    // that the connection ended.
    QVERIFY(h.link.commandQueue().isEmpty());
    h.settle();
    QVERIFY(!h.controller->isConnected());

    h.connectToLoginPrompt(QStringLiteral("4962"));
    h.reply("AUTH_OK");
    // Three requests need three ticks; the other seven would bring out a CAL_SAVE left over from
    // the first connection.
    h.clock.advance(10 * BleManager::kQueueInterval.count());
    QCOMPARE(h.writtenBytes(), QList<QByteArray>({"AUTH:4962", "STATUS", "CAL_GET", "HOLD_GET"}));
}

// A manual scan leaves the gate open: a logged-in link writes on.
void tst_BleManagerQueue::scanLeavesQueueFlowing()
{
    InstantLinkHarness h;
    h.login();
    h.link.startScan();
    h.link.enqueue(QStringLiteral("CAL_GET"));
    h.clock.advance(BleManager::kQueueInterval.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
    QVERIFY(h.link.manualScanning());
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"CAL_GET"});
    QVERIFY(h.link.commandQueue().isEmpty());
    // Lets the scan run to its end, which must not take the connection or the login with it.
    h.clock.advance(BleManager::kManualScanDuration.count());
    QVERIFY(h.controller->isConnected());
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
}

void tst_BleManagerQueue::writeType_data()
{
    QTest::addColumn<int>("rxProperties");
    QTest::addColumn<bool>("preferResponse");
    QTest::addColumn<BleWriteType>("expected");

    // The properties are bits, so a row can offer both write types. Only then does the preference
    // decide; with a single bit set, that bit does: write only with preferResponse false still
    // gives withResponse.
    const int both = BleProperty::kWrite | BleProperty::kWriteWithoutResponse;
    QTest::newRow("both, with response") << both << true << BleWriteType::withResponse;
    QTest::newRow("both, without response") << both << false << BleWriteType::withoutResponse;
    QTest::newRow("write only, with response") << BleProperty::kWrite << true << BleWriteType::withResponse;
    QTest::newRow("write only, without response") << BleProperty::kWrite << false << BleWriteType::withResponse;
    QTest::newRow("without-response only, with response")
        << BleProperty::kWriteWithoutResponse << true << BleWriteType::withoutResponse;
    QTest::newRow("without-response only, without response")
        << BleProperty::kWriteWithoutResponse << false << BleWriteType::withoutResponse;
}

void tst_BleManagerQueue::writeType()
{
    QFETCH(int, rxProperties);
    QFETCH(bool, preferResponse);
    QFETCH(BleWriteType, expected);

    InstantLinkHarness h;
    // Has to come before login(), which connects and so discovers the characteristic with these
    // properties.
    h.controller->setRxProperties(rxProperties);
    h.login();
    if (preferResponse)
        h.link.writeWithResponse(QStringLiteral("AUTH_MASTER:secret"));
    else
        h.link.writeWithoutResponse(QStringLiteral("R1:ON"));
    // The clock is not advanced after the call, so both calls have to write at once and not
    // through the queue. Comparing whole Write values covers the bytes and the type together.
    const Writes expectedWrites{Write{preferResponse ? "AUTH_MASTER:secret" : "R1:ON", expected}};
    QCOMPARE(h.controller->writes(), expectedWrites);
}

void tst_BleManagerQueue::relayCommandWhileAuthenticatingIsDropped()
{
    InstantLinkHarness h;
    h.connectToLoginPrompt();
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    // Unlike enqueue(), this call does not keep a command for later: before login it is lost, so a
    // relay cannot switch late, when the login succeeds.
    h.link.writeWithoutResponse(QStringLiteral("R1:ON"));
    h.reply("AUTH_OK");
    h.clock.advance(5 * BleManager::kQueueInterval.count());
    QVERIFY(!h.writtenBytes().contains("R1:ON"));
    // The three are STATUS, CAL_GET and HOLD_GET; five ticks leave two spare in which a held-back
    // R1:ON would show up.
    QCOMPARE(h.writtenBytes().size(), 3);
}

void tst_BleManagerQueue::withResponsePathNeedsNoLogin()
{
    InstantLinkHarness h;
    h.connectToLoginPrompt();
    h.link.writeWithResponse(QStringLiteral("AUTH_MASTER:mester jelszó"));
    // The expected bytes are UTF-8: the text has 25 characters but 26 bytes, because the ó takes
    // two.
    const Writes expected{Write{QStringLiteral("AUTH_MASTER:mester jelszó").toUtf8(), BleWriteType::withResponse}};
    QCOMPARE(h.controller->writes(), expected);
}

void tst_BleManagerQueue::writesNeedRxCharacteristic()
{
    InstantLinkHarness h;
    h.controller->setOmitCharacteristic(SimulatedCentral::kTxUuid);
    h.link.connect(LinkHarness::kControllerIdText, QStringLiteral("4962"));
    h.settle();
    QCOMPARE(h.link.connectionState(), BleConnectionState::error);
    QVERIFY(h.controller->isConnected());
    // RX is known although TX is missing, so a login can still be written.
    h.link.authenticate(QStringLiteral("4962"));
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{"AUTH:4962"});

    // The opposite case: without RX there is nothing to write to, so both the login and the
    // with-response call must come to nothing.
    InstantLinkHarness noRx;
    noRx.controller->setOmitCharacteristic(SimulatedCentral::kRxUuid);
    noRx.connectAndSubscribe();
    noRx.link.authenticate(QStringLiteral("4962"));
    noRx.link.writeWithResponse(QStringLiteral("AUTH_MASTER:x"));
    QVERIFY(noRx.controller->writes().isEmpty());
}

void tst_BleManagerQueue::unencodableCommandIsNotWritten()
{
    InstantLinkHarness h;
    h.login();
    // A lone surrogate has no UTF-8 form. Here a high one is followed by the digit 4 instead of a
    // low one, below a low one stands alone, and the queued text ends after a high one. Each call
    // goes through a different way of sending.
    h.link.writeWithoutResponse(QStringLiteral("SET_PIN:12") + QChar(0xD800) + QStringLiteral("4"));
    h.link.writeWithResponse(QStringLiteral("AUTH_MASTER:") + QChar(0xDC00));
    h.link.enqueue(QString(QChar(0xD83D)));
    h.clock.advance(BleManager::kQueueInterval.count());
    QVERIFY(h.controller->writes().isEmpty());
    // The tick has to remove the command although it wrote nothing; if it stayed at the front, it
    // would block the commands behind it.
    QVERIFY(h.link.commandQueue().isEmpty());
}

void tst_BleManagerQueue::commandTexts_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("expected");

    // The order is a contract with the switch in commandTexts(), which uses the bare numbers:
    // holdOn is 0, newPin is 8, and relays, 9, is taken by the default branch. Insert or move a
    // name only together with its case.
    enum { holdOn, span, zero, reset, save, holdOff, calibrationRequest, masterPassword, newPin, relays };
    // Hungarian writes a decimal comma, and HOLD uses the comma as its separator: a localized
    // 65/52 would become HOLD:65,0,52,0. The expected bytes are therefore the same for both
    // locales, and the suffix keeps the row names distinct.
    for (const QByteArray &locale : {QByteArray(), QByteArray("hu_HU.UTF-8")}) {
        const char *suffix = locale.isEmpty() ? "" : " (hu_HU)";
        QTest::addRow("hold 65/52%s", suffix) << locale << int(holdOn) << QByteArray("HOLD:65.0,52.0");
        QTest::addRow("span of sensor 2 at 100%s", suffix) << locale << int(span) << QByteArray("CAL_SPAN:2:100.0");
        QTest::addRow("zero of sensor 1%s", suffix) << locale << int(zero) << QByteArray("CAL_ZERO:1");
        QTest::addRow("reset of sensor 0%s", suffix) << locale << int(reset) << QByteArray("CAL_RESET:0");
        QTest::addRow("save has no terminator%s", suffix) << locale << int(save) << QByteArray("CAL_SAVE");
        QTest::addRow("hold off%s", suffix) << locale << int(holdOff) << QByteArray("HOLD:OFF");
        QTest::addRow("calibration request%s", suffix) << locale << int(calibrationRequest) << QByteArray("CAL_GET");
        QTest::addRow("master password%s", suffix) << locale << int(masterPassword) << QByteArray("AUTH_MASTER:x y");
        QTest::addRow("new pin%s", suffix) << locale << int(newPin) << QByteArray("SET_PIN:1357");
        QTest::addRow("both axles down released%s", suffix) << locale << int(relays) << QByteArray("R24:OFF");
    }
}

void tst_BleManagerQueue::commandTexts()
{
    // Declared before the harness and so destroyed after it, which keeps the guard in place for
    // the harness's whole life.
    LocaleGuard guard;
    APPLY_LOCALE_ROW(guard);
    QFETCH(int, operation);
    QFETCH(QByteArray, expected);

    InstantLinkHarness h;
    h.login();
    switch (operation) {
    case 0:
        h.link.holdOn(65, 52);
        break;
    case 1:
        h.link.calibrateSpan(2, 100);
        break;
    case 2:
        h.link.calibrateZero(1);
        break;
    case 3:
        h.link.calibrateReset(0);
        break;
    case 4:
        h.link.saveCalibration();
        break;
    case 5:
        h.link.holdOff();
        break;
    case 6:
        h.link.requestCalibration();
        break;
    case 7:
        h.link.sendMasterPassword(QStringLiteral("x y"));
        break;
    case 8:
        h.link.sendNewPin(QStringLiteral("1357"));
        break;
    // Takes any number without a case of its own, so a new operation added only to the data
    // function would end up here and switch relays.
    default:
        h.link.switchRelays(DriveControl::allDown, false);
        break;
    }
    // One tick sends a queued command, and a directly written one is already out, so the same
    // check fits both. Exactly one write may result.
    h.clock.advance(BleManager::kQueueInterval.count());
    QCOMPARE(h.writtenBytes(), QList<QByteArray>{expected});
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_BleManagerQueue)
#include "tst_BleManagerQueue.moc"
