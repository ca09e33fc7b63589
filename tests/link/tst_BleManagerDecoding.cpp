/*
 * Feeds notifications to a connected BleManager and checks how each line changes its published
 * properties. Most tests log in through LinkHarness, send one line with reply() and compare the
 * values; a NotifyRecorder shows which properties were announced. The tables pin down the line
 * format: number syntax, piece counts, trimming, and which lines become the status message. The
 * later tests cover login answers, which also move the connection state, the queue and the
 * remembered PIN, and notifications that must be dropped whole.
 */
#include "LinkHarness.h"
#include "LocaleGuard.h"
#include "StrictWarnings.h"

#include <QTest>

#include <cmath>

using FloatList = QList<float>;

class tst_BleManagerDecoding : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void pressures_data();
    void pressures();
    void pressureErrorKeepsValues();
    void decimalPointUnderDecimalCommaLocale();
    void voltages_data();
    void voltages();
    void relays_data();
    void relays();
    void calibrations_data();
    void calibrations();
    void hold_data();
    void hold();
    void statusMessage_data();
    void statusMessage();
    void repeatedLineNotifiesAgain();
    void calSavedCounts();
    void loginReplies_data();
    void loginReplies();
    void authFailWhileAuthenticatedForgetsPin();
    void droppedNotifications_data();
    void droppedNotifications();
    void eachLineNotifiesOncePerProperty();
};

// A line counts only if it gives exactly three numbers; otherwise nothing of it is used. Rejected
// rows leave the expected list empty, and the test then compares with the starting zeros.
void tst_BleManagerDecoding::pressures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<FloatList>("expected");

    QTest::newRow("plain") << QByteArray("P:12.3,45.6,78.9") << true << FloatList{12.3f, 45.6f, 78.9f};
    QTest::newRow("spaces around numbers") << QByteArray("P:12.5, 30 ,18") << true << FloatList{12.5f, 30, 18};
    // The bytes c2 a0 are a no-break space in UTF-8; it is trimmed from around a number just like
    // a tab.
    QTest::newRow("tabs and no-break space") << QByteArray("P:\t1,2\xc2\xa0,3") << true << FloatList{1, 2, 3};
    // Splitting gives four pieces, and dropping the empty one leaves the three that are needed.
    QTest::newRow("empty piece dropped") << QByteArray("P:12.5,,30,18") << true << FloatList{12.5f, 30, 18};
    QTest::newRow("leading and trailing commas") << QByteArray("P:,1,2,3,") << true << FloatList{1, 2, 3};
    QTest::newRow("crlf after the line") << QByteArray("P:10.5,20,30.25\r\n") << true << FloatList{10.5f, 20, 30.25f};
    QTest::newRow("signs and exponent") << QByteArray("P:-3.25,+1e2,.5") << true << FloatList{-3.25f, 100, 0.5f};
    // Hexadecimal input is read too: 0x1.8p1 is 1.5 times 2, so 3, and 0X10 is 16.
    QTest::newRow("hexadecimal float") << QByteArray("P:0x1.8p1,0X10,1") << true << FloatList{3, 16, 1};
    QTest::newRow("two values") << QByteArray("P:12.5,30") << false << FloatList{};
    QTest::newRow("four values") << QByteArray("P:1,2,3,4") << false << FloatList{};
    // The only comma separates 1 from 5;2;3, so there are two pieces instead of three.
    QTest::newRow("decimal comma reads as two pieces") << QByteArray("P:1,5;2;3") << false << FloatList{};
    QTest::newRow("space inside number") << QByteArray("P:1 2,3,4") << false << FloatList{};
    QTest::newRow("trailing junk") << QByteArray("P:1,2,3psi") << false << FloatList{};
    // A piece holding a space is not empty, so it is not dropped: it counts as a fourth piece and
    // the line fails.
    QTest::newRow("piece of spaces only") << QByteArray("P:1, ,2,3") << false << FloatList{};
    QTest::newRow("two lines in one value") << QByteArray("P:1,2,3\nV:1,2,3") << false << FloatList{};
    // Line ends are trimmed only from the ends of the whole line. Inside it, a newline next to a
    // number makes the piece invalid, unlike a space or a tab.
    QTest::newRow("newline inside a piece") << QByteArray("P:1,\n2,3") << false << FloatList{};
    QTest::newRow("nothing after prefix") << QByteArray("P:") << false << FloatList{};
    // The bytes d9 a1 are the Arabic-Indic digit one; only ASCII digits count as numbers.
    QTest::newRow("arabic-indic digits") << QByteArray("P:\xd9\xa1,2,3") << false << FloatList{};
}

void tst_BleManagerDecoding::pressures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, applied);
    QFETCH(FloatList, expected);

    LinkHarness h;
    h.login();
    // The sensor error comes first so that adsOk is false. An accepted line then has to turn it
    // true, and a rejected one has to leave it false.
    h.reply("P:ERR");
    QVERIFY(!h.link.adsOk());
    const QString statusBefore = h.link.statusMessage();
    NotifyRecorder notified(&h.link);

    h.reply(bytes);

    QCOMPARE(h.link.pressures(), applied ? expected : FloatList({0, 0, 0}));
    QCOMPARE(h.link.adsOk(), applied);
    QCOMPARE(h.link.statusMessage(), statusBefore);
    QCOMPARE(notified.notified(), applied ? QStringList({"adsOk", "pressures"}) : QStringList());
}

// The error changes only adsOk and keeps the last good pressures. A malformed line after it does
// not clear the error; the next valid one does.
void tst_BleManagerDecoding::pressureErrorKeepsValues()
{
    LinkHarness h;
    h.login();
    h.reply("P:1,2,3");
    h.reply("P:ERR");
    QCOMPARE(h.link.pressures(), FloatList({1, 2, 3}));
    QVERIFY(!h.link.adsOk());
    h.reply("P:ERR,1");
    QVERIFY(!h.link.adsOk());
    h.reply("P:4,5,6");
    QVERIFY(h.link.adsOk());
    QCOMPARE(h.link.pressures(), FloatList({4, 5, 6}));
}

void tst_BleManagerDecoding::decimalPointUnderDecimalCommaLocale()
{
    // Hungarian uses a decimal comma, so a parser that follows the C locale would stop at the
    // point and read 12.5 as 12. The protocol's numbers must not depend on the user's locale.
    LocaleGuard guard;
    // A missing locale fails the test instead of skipping it, so the check cannot silently go
    // undone.
    if (!guard.apply("hu_HU.UTF-8"))
        QFAIL("hu_HU.UTF-8 is not installed (scripts/test.sh generates it)");
    LinkHarness h;
    h.login();
    h.reply("P:12.5,30.25,0.5");
    h.reply("CAL:2:0.48,36.9");
    QCOMPARE(h.link.pressures(), FloatList({12.5f, 30.25f, 0.5f}));
    QCOMPARE(h.link.calibrations().at(2), (SensorCal{0.48f, 36.9f}));
}

void tst_BleManagerDecoding::voltages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FloatList>("expected");

    const FloatList unchanged{0, 0, 0};
    QTest::newRow("three") << QByteArray("V:0.512,1.25,4.5") << FloatList{0.512f, 1.25f, 4.5f};
    QTest::newRow("spaces") << QByteArray("V: 1 , 2 , 3 ") << FloatList{1, 2, 3};
    QTest::newRow("two") << QByteArray("V:1,2") << unchanged;
    // Only the P line knows ERR. Here it is just a piece that is no number, and the test also
    // checks that adsOk stays true.
    QTest::newRow("ERR is not special") << QByteArray("V:ERR") << unchanged;
    QTest::newRow("bad piece") << QByteArray("V:1,2,x") << unchanged;
}

void tst_BleManagerDecoding::voltages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(FloatList, expected);

    LinkHarness h;
    h.login();
    // A known status is set first, to show that neither a valid nor a malformed V line replaces
    // it.
    h.reply("STATUS:OK");
    h.reply(bytes);
    QCOMPARE(h.link.voltages(), expected);
    QCOMPARE(h.link.statusMessage(), QStringLiteral("STATUS:OK"));
    QVERIFY(h.link.adsOk());
}

void tst_BleManagerDecoding::relays_data()
{
    using BoolList = QList<bool>;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BoolList>("expected");

    const BoolList off{false, false, false, false};
    QTest::newRow("1010") << QByteArray("R:1010") << BoolList{true, false, true, false};
    QTest::newRow("all on") << QByteArray("R:1111") << BoolList{true, true, true, true};
    // Any character other than 1 means off, so x and Y do not spoil the line.
    QTest::newRow("only 1 means on") << QByteArray("R:x1Y0") << BoolList{false, true, false, false};
    QTest::newRow("further characters ignored") << QByteArray("R:10101111") << BoolList{true, false, true, false};
    // Four characters are required; with fewer, no relay is changed, not even those that were
    // given.
    QTest::newRow("too short") << QByteArray("R:101") << off;
    QTest::newRow("R:10") << QByteArray("R:10") << off;
    // The line holds é, an emoji and two ones. Counted as characters that makes four, with the
    // last two on; counted in UTF-16 units the emoji would take two places and only the fourth
    // relay would be on. The literal is split so that 11 is not read as part of the hex escape.
    QTest::newRow("non-ascii counts as one character") << QByteArray("R:\xc3\xa9\xf0\x9f\x98\x80"
                                                                     "11")
                                                       << BoolList{false, false, true, true};
}

void tst_BleManagerDecoding::relays()
{
    using BoolList = QList<bool>;
    QFETCH(QByteArray, bytes);
    QFETCH(BoolList, expected);

    LinkHarness h;
    h.login();
    h.reply(bytes);
    QCOMPARE(h.link.relayStates(), expected);
    // Unlike P and V lines, an R line becomes the status message even when it is too short to set
    // the relays.
    QCOMPARE(h.link.statusMessage(), QString::fromUtf8(bytes));
}

void tst_BleManagerDecoding::calibrations_data()
{
    using Cals = QList<SensorCal>;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Cals>("expected");

    // A default calibration stands for each sensor the line must leave alone.
    const SensorCal d;
    QTest::newRow("second sensor") << QByteArray("CAL:1:0.48,36.9") << Cals{d, {0.48f, 36.9f}, d};
    QTest::newRow("first sensor") << QByteArray("CAL:0:0.5,40") << Cals{{0.5f, 40}, d, d};
    QTest::newRow("signed index") << QByteArray("CAL:+2:1,2") << Cals{d, d, {1, 2}};
    QTest::newRow("leading zeros") << QByteArray("CAL:002:1,2") << Cals{d, d, {1, 2}};
    // After the prefix, splitting at the colons gives five pieces, three of them empty; what
    // remains is the index 1 and the pair 0.4,30.
    QTest::newRow("empty pieces dropped") << QByteArray("CAL::1::0.4,30:") << Cals{d, {0.4f, 30}, d};
    QTest::newRow("index 3") << QByteArray("CAL:3:0.5,37.5") << Cals{d, d, d};
    QTest::newRow("index -1") << QByteArray("CAL:-1:0.5,37.5") << Cals{d, d, d};
    // This is 2 to the power of 64, plus 1. An index that wrapped around would become 1 and
    // overwrite the second sensor.
    QTest::newRow("index overflows 64 bits") << QByteArray("CAL:18446744073709551617:1,2") << Cals{d, d, d};
    // The index is not trimmed, although the values of P and V lines may have spaces around them.
    QTest::newRow("index with space") << QByteArray("CAL: 1:1,2") << Cals{d, d, d};
    QTest::newRow("index not decimal") << QByteArray("CAL:0x1:1,2") << Cals{d, d, d};
    QTest::newRow("one value") << QByteArray("CAL:1:0.5") << Cals{d, d, d};
    QTest::newRow("three values") << QByteArray("CAL:1:0.5,1,2") << Cals{d, d, d};
    QTest::newRow("three pieces") << QByteArray("CAL:1:0.5:37.5") << Cals{d, d, d};
}

void tst_BleManagerDecoding::calibrations()
{
    using Cals = QList<SensorCal>;
    QFETCH(QByteArray, bytes);
    QFETCH(Cals, expected);

    LinkHarness h;
    h.login();
    h.reply(bytes);
    QCOMPARE(h.link.calibrations(), expected);
    QCOMPARE(h.link.statusMessage(), QString::fromUtf8(bytes));
}

void tst_BleManagerDecoding::hold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("active");
    QTest::addColumn<float>("front");
    QTest::addColumn<float>("rear");
    QTest::addColumn<bool>("error");

    // Each row starts from an active hold at 10 and 20 psi.
    QTest::newRow("active") << QByteArray("H:1,65.0,52.0") << true << 65.0f << 52.0f << false;
    QTest::newRow("off") << QByteArray("H:0") << false << 0.0f << 0.0f << false;
    QTest::newRow("error") << QByteArray("H:E") << false << 0.0f << 0.0f << true;
    // The hold becomes active, but the targets change only when both are given; otherwise the
    // earlier 10 and 20 stay.
    QTest::newRow("H:1 without targets") << QByteArray("H:1") << true << 10.0f << 20.0f << false;
    QTest::newRow("one target") << QByteArray("H:1,65") << true << 10.0f << 20.0f << false;
    // Only an exact 0 or E ends the hold. Any other rest, such as 2,1,1 or 00, counts as active
    // and leaves the targets as they were.
    QTest::newRow("other rest") << QByteArray("H:2,1,1") << true << 10.0f << 20.0f << false;
    QTest::newRow("H:00") << QByteArray("H:00") << true << 10.0f << 20.0f << false;
}

void tst_BleManagerDecoding::hold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, active);
    QFETCH(float, front);
    QFETCH(float, rear);
    QFETCH(bool, error);

    LinkHarness h;
    h.login();
    h.reply("H:1,10,20");
    h.reply(bytes);
    const HoldState hold = h.link.holdState();
    QCOMPARE(hold.active, active);
    QCOMPARE(hold.frontPsi, front);
    QCOMPARE(hold.rearPsi, rear);
    QCOMPARE(hold.error, error);
}

void tst_BleManagerDecoding::statusMessage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unknown line verbatim") << QByteArray("SET_PIN_OK") << QStringLiteral("SET_PIN_OK");
    QTest::newRow("trimmed at both ends") << QByteArray("  \tHELLO world \r\n") << QStringLiteral("HELLO world");
    // The empty line is still a line: it replaces the earlier status with an empty text.
    QTest::newRow("white space only gives empty line") << QByteArray(" \r\n\t") << QString();
    QTest::newRow("empty notification") << QByteArray("") << QString();
    // The bytes e2 80 a8 are U+2028 and c2 85 is U+0085, so trimming covers Unicode white space as
    // well as ASCII.
    QTest::newRow("unicode line separator trimmed") << QByteArray("\xe2\x80\xa8OK\xc2\x85") << QStringLiteral("OK");
    QTest::newRow("utf-8 text") << QByteArray("\xc3\x89RT\xc3\x89K") << QStringLiteral("ÉRTÉK");
    // The mark is not trimmed, so the line no longer begins with P: and is shown as unknown text
    // instead of being read as pressures.
    QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbfP:1,2,3") << QStringLiteral("\uFEFFP:1,2,3");
    QTest::newRow("malformed R") << QByteArray("R:10") << QStringLiteral("R:10");
    QTest::newRow("login reply") << QByteArray("AUTH_FAIL") << QStringLiteral("AUTH_FAIL");
    QTest::newRow("lower-case p is another line") << QByteArray("p:1,2,3") << QStringLiteral("p:1,2,3");
    QTest::newRow("P line leaves it") << QByteArray("P:1,2,3") << QStringLiteral("before");
    QTest::newRow("bad P line leaves it") << QByteArray("P:nonsense") << QStringLiteral("before");
    QTest::newRow("V line leaves it") << QByteArray("V:1") << QStringLiteral("before");
}

void tst_BleManagerDecoding::statusMessage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    LinkHarness h;
    h.login();
    // This text stands in the status beforehand, so rows that expect it show that their line did
    // not touch the status.
    h.reply("before");
    h.reply(bytes);
    QCOMPARE(h.link.statusMessage(), expected);
}

// Each line notifies even if it brings the same values, so a listener can count on one signal per
// report. The status count stays at 2 because the P lines do not set it.
void tst_BleManagerDecoding::repeatedLineNotifiesAgain()
{
    LinkHarness h;
    h.login();
    NotifyRecorder notified(&h.link);
    h.reply("H:0");
    h.reply("H:0");
    h.reply("P:1,2,3");
    h.reply("P:1,2,3");
    QCOMPARE(notified.count("statusMessage"), 2);
    QCOMPARE(notified.count("holdState"), 2);
    QCOMPARE(notified.count("pressures"), 2);
    QCOMPARE(notified.count("adsOk"), 2);
}

void tst_BleManagerDecoding::calSavedCounts()
{
    LinkHarness h;
    h.login();
    h.reply("CAL_SAVED");
    h.reply("CAL_SAVED");
    // The trailing space is trimmed, so this counts as the third save; the exclamation mark makes
    // the next line a different text, which does not count.
    h.reply("CAL_SAVED ");
    h.reply("CAL_SAVED!");
    QCOMPARE(h.link.calSavedCounter(), 3);
}

void tst_BleManagerDecoding::loginReplies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BleConnectionState>("expected");
    QTest::addColumn<QStringList>("queued");
    // The typed answer: "pin"/"master", "accepted"/"refused"; empty for none.
    QTest::addColumn<QString>("answer");

    // An accepted login queues these three requests in this order, whether a PIN or the master
    // password was accepted.
    const QStringList afterLogin{"STATUS", "CAL_GET", "HOLD_GET"};
    QTest::newRow("AUTH_OK") << QByteArray("AUTH_OK") << BleConnectionState::authenticated << afterLogin
                             << "pin accepted";
    QTest::newRow("MASTER_AUTH_OK") << QByteArray("MASTER_AUTH_OK") << BleConnectionState::authenticated << afterLogin
                                    << "master accepted";
    QTest::newRow("AUTH_FAIL") << QByteArray("AUTH_FAIL") << BleConnectionState::connected << QStringList()
                               << "pin refused";
    QTest::newRow("MASTER_AUTH_FAIL") << QByteArray("MASTER_AUTH_FAIL") << BleConnectionState::connected
                                      << QStringList() << "master refused";
    QTest::newRow("case matters") << QByteArray("auth_ok") << BleConnectionState::authenticating << QStringList()
                                  << QString();
    QTest::newRow("exact text only") << QByteArray("AUTH_OK:1") << BleConnectionState::authenticating << QStringList()
                                     << QString();
}

void tst_BleManagerDecoding::loginReplies()
{
    QFETCH(QByteArray, bytes);
    QFETCH(BleConnectionState, expected);
    QFETCH(QStringList, queued);
    QFETCH(QString, answer);

    LinkHarness h;
    h.connectToLoginPrompt(QStringLiteral("1234"));
    // A command already waiting must keep its place: the login's own requests are added behind it.
    h.link.enqueue(QStringLiteral("HOLD:OFF"));
    QStringList answers;
    // A comparison that fails inside the lambda returns only from the lambda. The answer is then
    // not recorded, so the comparison of answers after the reply fails too.
    QObject::connect(&h.link, &BleManager::loginAnswered, [&](BleManager::Credential credential, bool accepted) {
        // Told with the line already the status and before the state moves on.
        QCOMPARE(h.link.statusMessage(), QString::fromLatin1(bytes));
        QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
        answers << QStringLiteral("%1 %2").arg(credential == BleManager::Credential::pin ? "pin" : "master",
                                               accepted ? "accepted" : "refused");
    });
    h.reply(bytes);
    QCOMPARE(answers, answer.isEmpty() ? QStringList() : QStringList{answer});
    QCOMPARE(h.link.connectionState(), expected);
    QCOMPARE(h.link.commandQueue(), QStringList{"HOLD:OFF"} + queued);
    // A refusal of either kind forgets the PIN, so that it is not sent again. An accepted login or
    // an unknown line keeps it.
    QCOMPARE(h.link.pendingPin().has_value(), expected != BleConnectionState::connected);
}

void tst_BleManagerDecoding::authFailWhileAuthenticatedForgetsPin()
{
    LinkHarness h;
    h.login();
    QCOMPARE(h.link.pendingPin(), std::optional<QString>(QStringLiteral("4962")));
    // A refusal counts even after a successful login: the link falls back to connected and forgets
    // the PIN.
    h.reply("AUTH_FAIL");
    QCOMPARE(h.link.connectionState(), BleConnectionState::connected);
    QVERIFY(!h.link.pendingPin());
    // A new subscription does not log in again without a PIN.
    emit h.central.notificationStateChanged(LinkHarness::kControllerIdText, SimulatedCentral::kTxUuid, true, {});
    h.clock.advance(BleManager::kLoginDelay.count());
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticating);
    QVERIFY(h.controller->writes().isEmpty());
}

// A notification that is not valid UTF-8 is dropped whole, even if it starts like a known line; an
// error or a missing value has the same effect.
void tst_BleManagerDecoding::droppedNotifications_data()
{
    QTest::addColumn<std::optional<QByteArray>>("value");
    QTest::addColumn<QString>("error");

    QTest::newRow("lone continuation byte") << std::optional<QByteArray>("P:1,2,\x80") << QString();
    // The byte c3 opens a two-byte sequence whose second byte never comes.
    QTest::newRow("truncated sequence") << std::optional<QByteArray>("HELLO\xc3") << QString();
    // The bytes c0 af would spell a slash in two bytes where one is enough, a form UTF-8 forbids.
    QTest::newRow("overlong slash") << std::optional<QByteArray>("\xc0\xaf") << QString();
    // These bytes would decode to U+D800, half of a surrogate pair and not a character; the next
    // row would give U+110000, just past the last code point.
    QTest::newRow("encoded surrogate") << std::optional<QByteArray>("\xed\xa0\x80") << QString();
    QTest::newRow("beyond U+10FFFF") << std::optional<QByteArray>("\xf4\x90\x80\x80") << QString();
    QTest::newRow("0xFF byte") << std::optional<QByteArray>("AUTH_OK\xff") << QString();
    // The value is readable here, but the error outweighs it. Had it been used, the login would
    // have been lost, which the state check in the test would show.
    QTest::newRow("with an error") << std::optional<QByteArray>("AUTH_FAIL") << QStringLiteral("read failed");
    QTest::newRow("no value") << std::optional<QByteArray>() << QString();
}

void tst_BleManagerDecoding::droppedNotifications()
{
    QFETCH(std::optional<QByteArray>, value);
    QFETCH(QString, error);

    LinkHarness h;
    h.login();
    NotifyRecorder notified(&h.link);
    h.inject(value, error);
    QCOMPARE(notified.notified(), QStringList());
    QCOMPARE(h.link.connectionState(), BleConnectionState::authenticated);
}

// Only the properties a line touches may notify, and the calibration line announces its list once
// although a whole entry changes. Clearing the recorder keeps the second line's result apart from
// the first.
void tst_BleManagerDecoding::eachLineNotifiesOncePerProperty()
{
    LinkHarness h;
    h.login();
    NotifyRecorder notified(&h.link);
    h.reply("CAL:2:0.4,30");
    QCOMPARE(notified.notified(), QStringList({"calibrations", "statusMessage"}));
    QCOMPARE(notified.count("calibrations"), 1);
    notified.clear();
    h.reply("R:0100");
    QCOMPARE(notified.notified(), QStringList({"relayStates", "statusMessage"}));
}

QTEST_GUILESS_MAIN(tst_BleManagerDecoding)
#include "tst_BleManagerDecoding.moc"
