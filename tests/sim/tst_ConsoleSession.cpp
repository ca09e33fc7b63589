/*
 * Runs a console session against simulated controllers on virtual time and checks the lines it
 * puts out, the way it routes commands and what the controllers end up doing. Tests of a live
 * session have startSession build it on the clock, radio and fleet that init makes afresh, collect
 * its output in m_out and let enough time pass for connection and login. They then type commands
 * or cut the link, advance the clock, and read both m_out and the controller's own state.
 * Simulated time moves only when a test advances the clock, so an answer can be expected only
 * after an advance long enough for it.
 */
#include "StrictWarnings.h"
#include "platform/VirtualClock.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedControllerFleet.h"
#include "tools/ConsoleSession.h"

#include <QTest>

#include <memory>

// QTest keeps the cells of a data table as QVariants, so Route must be a known metatype before
// addColumn and QFETCH can use it. The macro has to stand at global scope, ahead of the class.
Q_DECLARE_METATYPE(ConsoleSession::Route)

class tst_ConsoleSession : public QObject
{
    Q_OBJECT

    // A command over the air and the controller's answer back.
    static constexpr qint64 kRoundTrip =
        (SimulatedCentral::kRadioLatencies.write + SimulatedCentral::kRadioLatencies.notification).count();

    // Declared in order of dependence: the radio takes the clock, the fleet takes both, and the
    // session takes the radio and the clock. Members are destroyed in reverse order, so this order
    // also holds if cleanup() has not run.
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<SimulatedCentral> m_central;
    std::unique_ptr<SimulatedControllerFleet> m_fleet;
    std::unique_ptr<ConsoleSession> m_session;
    // Output lines in the order they came. Tests clear it halfway to make sure that a line they
    // find belongs to the step just taken.
    QStringList m_out;

    // Leaves the session as far as its options let it get: logged in with the right PIN, connected
    // with a wrong one. Call it once per test, after init() has built the clock and the radio.
    void startSession(const ConsoleSession::Options &options)
    {
        m_session = std::make_unique<ConsoleSession>(*m_central, *m_clock, options);
        // Connected before start(), or lines put out during the start would be lost. The
        // connection ends with the session that sends the signal.
        connect(m_session.get(), &ConsoleSession::output, this, [this](const QString &line) { m_out.append(line); });
        m_session->start();
        // 1500 ms of virtual time for the radio's connection and discovery, the login and the
        // first reports.
        m_clock->advance(1500);
    }

private slots:
    // The session is not built here, because each test picks its own PIN and device, and the tests
    // of the static functions need none.
    void init()
    {
        failOnAnyWarning();
        m_out.clear();
        m_clock = std::make_unique<VirtualClock>();
        m_central = std::make_unique<SimulatedCentral>(*m_clock);
        m_fleet = std::make_unique<SimulatedControllerFleet>(*m_central, *m_clock);
    }
    // Reverse of the order of building: the session goes first, while the radio and clock it was
    // given references to still exist.
    void cleanup()
    {
        m_session.reset();
        m_fleet.reset();
        m_central.reset();
        m_clock.reset();
    }

    // Logins and relay commands have routes of their own and the rest of these rows are queued.
    // "AUTH:" and "AUTH_MASTER:" begin alike but go different ways, so a test for "AUTH" alone
    // would not tell them apart.
    void routes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<ConsoleSession::Route>("route");
        QTest::newRow("pin") << "AUTH:4962" << ConsoleSession::Route::login;
        QTest::newRow("master") << "AUTH_MASTER:x" << ConsoleSession::Route::withResponse;
        QTest::newRow("set pin") << "SET_PIN:1111" << ConsoleSession::Route::withoutResponse;
        QTest::newRow("relay") << "R1:ON" << ConsoleSession::Route::withoutResponse;
        QTest::newRow("both relays") << "R24:OFF" << ConsoleSession::Route::withoutResponse;
        QTest::newRow("hold") << "HOLD:65.0,52.0" << ConsoleSession::Route::queued;
        QTest::newRow("hold get") << "HOLD_GET" << ConsoleSession::Route::queued;
        QTest::newRow("cal") << "CAL_SPAN:2:100.0" << ConsoleSession::Route::queued;
        QTest::newRow("status") << "STATUS" << ConsoleSession::Route::queued;
    }
    void routes()
    {
        QFETCH(QString, command);
        QFETCH(ConsoleSession::Route, route);
        QCOMPARE(ConsoleSession::routeFor(command), route);
    }

    // The second argument for a list of floats is the number of decimals: 12.34 with 1 becomes
    // "12.3". A hold that is off shows no targets, only whether the controller stopped it.
    void descriptions()
    {
        QCOMPARE(ConsoleSession::describe(QList<bool>{true, false, true, false}), QStringLiteral("1010"));
        QCOMPARE(ConsoleSession::describe(QList<float>{12.34f, 0, -3.5f}, 1), QStringLiteral("12.3,0.0,-3.5"));
        QCOMPARE(ConsoleSession::describe(HoldState{true, 65, 52, false}), QStringLiteral("on 65.0,52.0"));
        QCOMPARE(ConsoleSession::describe(HoldState{false, 0, 0, true}),
                 QStringLiteral("off, stopped by the controller"));
        QCOMPARE(ConsoleSession::describe(QList<SensorCal>{{0.5f, 37.5f}}), QStringLiteral("0.5000 V/37.500 psi/V"));
    }

    // Exact binary ties round to even, as printf does and the app's screens show them.
    void descriptions_roundTiesAsTheApp()
    {
        // 12.25 and 0.75 are exact in binary, so each lies midway between two results: 12.25 goes
        // down to the even 12.2 and 0.75 up to the even 0.8. Rounding halves up would give 12.3
        // for the first.
        QCOMPARE(ConsoleSession::describe(QList<float>{12.25f, 0.75f}, 1), QStringLiteral("12.2,0.8"));
        QCOMPARE(ConsoleSession::describe(HoldState{true, 65.25f, 52.75f, false}), QStringLiteral("on 65.2,52.8"));
        // The same tie at other lengths: 0.03125 at four decimals goes to 0.0312, and 37.0625 at
        // three goes to 37.062.
        QCOMPARE(ConsoleSession::describe(QList<SensorCal>{{0.03125f, 37.0625f}}),
                 QStringLiteral("0.0312 V/37.062 psi/V"));
    }

    // With no device named, the session takes controller 0 and must leave controller 1 alone.
    void logsInToTheFirstController()
    {
        startSession({QStringLiteral("4962"), std::nullopt});
        QVERIFY(m_fleet->controller(0).isLoggedIn());
        QVERIFY(!m_fleet->controller(1).isSessionOpen());
        // The line comes before the state it changes.
        const qsizetype line = m_out.indexOf(QStringLiteral("< AUTH_OK"));
        QVERIFY(line >= 0);
        QCOMPARE(m_out.at(line + 1), QStringLiteral("statusMessage=AUTH_OK"));
        QCOMPARE(m_out.at(line + 2), QStringLiteral("connectionState=authenticated"));
        QVERIFY(m_out.contains(QStringLiteral("connectedDeviceId=") + m_fleet->controllerId(0)));
        QVERIFY(m_out.contains(QStringLiteral("< H:0")));
        QVERIFY(!m_out.filter(QRegularExpression(QStringLiteral("^< P:"))).isEmpty());
        QVERIFY(!m_out.filter(QRegularExpression(QStringLiteral("^pressures="))).isEmpty());
    }

    // The identifier is passed in lower case while the radio gives it in upper case, so the choice
    // must not depend on case.
    void chosenDevice()
    {
        startSession({QStringLiteral("4962"), m_fleet->controllerId(1).toLower()});
        QVERIFY(m_fleet->controller(1).isLoggedIn());
        QVERIFY(!m_fleet->controller(0).isSessionOpen());
    }

    // By 11.5 s of virtual time the session must have said that the controller is missing, and it
    // must not have fallen back to the first one it saw.
    void unknownDevice()
    {
        startSession({QStringLiteral("4962"), QStringLiteral("00000000-0000-0000-0000-000000000000")});
        m_clock->advance(10000);
        QVERIFY(m_out.contains(QStringLiteral("! controller 00000000-0000-0000-0000-000000000000 not found")));
        QVERIFY(!m_fleet->controller(0).isSessionOpen());
    }

    // A refused PIN leaves the link connected, so the typed login can go over the same connection
    // without a new start.
    void wrongPinThenTypedLogin()
    {
        startSession({QStringLiteral("1111"), std::nullopt});
        QVERIFY(m_out.contains(QStringLiteral("< AUTH_FAIL")));
        QVERIFY(m_out.contains(QStringLiteral("connectionState=connected")));
        // The blanks around the command are part of the test: the login below succeeds only if
        // they are stripped.
        m_session->send(QStringLiteral("  AUTH:4962 "));
        m_clock->advance(100);
        // The echo never shows the PIN.
        QVERIFY(m_out.contains(QStringLiteral("> AUTH:****")));
        // Goes through all the output since the start, not just the echo, so the PIN may not turn
        // up in a status or state line either.
        for (const QString &line : std::as_const(m_out))
            QVERIFY2(!line.contains(QStringLiteral("4962")), qPrintable(line));
        QCOMPARE(m_session->link().connectionState(), BleConnectionState::authenticated);
    }

    // A lost link comes back by itself, with the login the session was started with.
    void reconnectsAfterALoss_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<int>("outOfRangeMs");
        QTest::addColumn<bool>("loggedInAgain");
        QTest::newRow("dropped") << "4962" << 0 << true;
        QTest::newRow("out of range a while") << "4962" << 20000 << true;
        QTest::newRow("wrong pin stays refused") << "1111" << 0 << false;
    }
    void reconnectsAfterALoss()
    {
        QFETCH(QString, pin);
        QFETCH(int, outOfRangeMs);
        QFETCH(bool, loggedInAgain);
        startSession({pin, std::nullopt});
        SimulatedPeripheral &peripheral = m_fleet->peripheral(0);
        QVERIFY(peripheral.isConnected());
        const qsizetype loginsBefore = m_out.count(QStringLiteral("< ") + (loggedInAgain ? "AUTH_OK" : "AUTH_FAIL"));
        // Exactly one login answer before the loss. With m_out cleared next, the answer found at
        // the end can only come from the reconnection.
        QCOMPARE(loginsBefore, 1);
        m_out.clear();
        if (outOfRangeMs > 0)
            peripheral.setInRange(false);
        // The range, if it is to go, is already gone here, before the clock moves again; otherwise
        // an attempt to reconnect could succeed during the wait.
        peripheral.dropConnection();
        m_clock->advance(10);
        QVERIFY(m_out.contains(QStringLiteral("connectionState=disconnected")));
        m_clock->advance(outOfRangeMs);
        if (outOfRangeMs > 0) {
            QVERIFY(!peripheral.isConnected());
            peripheral.setInRange(true);
        }
        // The reconnect delay, then 2000 ms for connection, discovery and login, which is more
        // than the 1500 ms a first start gets.
        m_clock->advance(BleManager::kReconnectDelay.count() + 2000);
        QVERIFY(peripheral.isConnected());
        QCOMPARE(m_fleet->controller(0).isLoggedIn(), loggedInAgain);
        QVERIFY(m_out.contains(QStringLiteral("< ") + (loggedInAgain ? "AUTH_OK" : "AUTH_FAIL")));
        // Compared in both directions: after a refused PIN the session must reconnect without ever
        // claiming to be authenticated.
        QCOMPARE(m_out.contains(QStringLiteral("connectionState=authenticated")), loggedInAgain);
    }

    // A PIN typed after the start is the one a reconnection logs in with,
    // once the controller took it.
    void reconnectsWithATypedLogin_data()
    {
        // In the last row the start PIN is right and the typed one is refused, so the start PIN
        // must stay the one used for reconnecting.
        QTest::addColumn<QString>("startPin");
        QTest::addColumn<QString>("typedPin");
        QTest::newRow("no pin given") << QString() << "4962";
        QTest::newRow("wrong pin given") << "1111"
                                         << "4962";
        QTest::newRow("refused typed pin") << "4962"
                                           << "1111";
    }
    void reconnectsWithATypedLogin()
    {
        QFETCH(QString, startPin);
        QFETCH(QString, typedPin);
        // An empty cell stands for no PIN at all, which the options express as nullopt rather than
        // as an empty string.
        startSession({startPin.isEmpty() ? std::nullopt : std::optional<QString>(startPin), std::nullopt});
        m_session->send(QStringLiteral("AUTH:") + typedPin);
        m_clock->advance(100);
        // In the last row the start has already logged in, so this also shows that a refused PIN
        // ends the login that was there.
        QCOMPARE(m_fleet->controller(0).isLoggedIn(), typedPin == QStringLiteral("4962"));
        // Twice: a refused PIN must not come back with the next login either.
        for (int loss = 1; loss <= 2; ++loss) {
            // Cleared on each pass, so the authenticated line below belongs to this loss and not
            // to the one before.
            m_out.clear();
            m_fleet->peripheral(0).dropConnection();
            m_clock->advance(BleManager::kReconnectDelay.count() + 2000);
            QVERIFY2(m_fleet->peripheral(0).isConnected(), qPrintable(QString::number(loss)));
            QVERIFY2(m_fleet->controller(0).isLoggedIn(), qPrintable(QString::number(loss)));
            QVERIFY(m_out.contains(QStringLiteral("connectionState=authenticated")));
        }
    }

    void typedCommandsReachTheController()
    {
        startSession({QStringLiteral("4962"), std::nullopt});
        m_session->send(QStringLiteral("R13:ON"));
        // One round trip is enough because relay commands are written directly. "R13:ON" switches
        // relays 1 and 3, hence true, false, true, false here and "1010" in the output.
        m_clock->advance(kRoundTrip);
        QCOMPARE(m_fleet->controller(0).relays(), (std::array<bool, 4>{true, false, true, false}));
        QVERIFY(m_out.contains(QStringLiteral("relayStates=1010")));
        m_session->send(QStringLiteral("HOLD:60.0,50.0"));
        // An empty line among the commands must neither cause a warning, which would fail the
        // test, nor keep the hold from going out.
        m_session->send(QString());
        // Hold commands go through the queue, so up to one queue interval comes on top of the
        // round trip.
        m_clock->advance(BleManager::kQueueInterval.count() + kRoundTrip);
        QVERIFY(m_fleet->controller(0).hold().isActive());
        QVERIFY(m_out.contains(QStringLiteral("holdState=on 60.0,50.0")));
    }

    // Quitting must not leave a valve open: every relay still on gets its OFF.
    void releasesRelaysBeforeQuitting_data()
    {
        // The expected lines keep the grouping of what was typed: "R13:ON" is released by one
        // "R13:OFF", while "R2:ON" and "R3:ON" need one line each. A relay already switched off
        // gets nothing.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("offs");
        QTest::newRow("one held") << QStringList{"R1:ON"} << QStringList{"> R1:OFF"};
        QTest::newRow("both up held") << QStringList{"R13:ON"} << QStringList{"> R13:OFF"};
        QTest::newRow("switched off already") << QStringList{"R2:ON", "R2:OFF"} << QStringList{};
        QTest::newRow("two held") << QStringList{"R2:ON", "R3:ON"} << QStringList{"> R2:OFF", "> R3:OFF"};
        QTest::newRow("nothing typed") << QStringList{} << QStringList{};
    }
    void releasesRelaysBeforeQuitting()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, offs);
        startSession({QStringLiteral("4962"), std::nullopt});
        for (const QString &command : typed)
            m_session->send(command);
        m_clock->advance(100);
        m_out.clear();
        // The return value is the number of OFF commands sent, which may be zero. The filter below
        // also fixes their order, and it works only because m_out was cleared of the typed echoes.
        QCOMPARE(m_session->releaseRelays(), offs.size());
        m_clock->advance(100);
        QCOMPARE(m_out.filter(QRegularExpression(QStringLiteral("^> "))), offs);
        QCOMPARE(m_fleet->controller(0).relays(), (std::array<bool, 4>{false, false, false, false}));
    }

    // Writing through link() goes round send(), so the session never sees this command typed. The
    // release must therefore also look at the relay states the controller reports.
    void releasesARelayOnlyTheControllerReports()
    {
        startSession({QStringLiteral("4962"), std::nullopt});
        // Switched on by someone else: the link only knows it from the "R:" line.
        m_session->link().writeWithoutResponse(QStringLiteral("R4:ON"));
        m_clock->advance(100);
        QCOMPARE(m_session->link().relayStates(), (QList<bool>{false, false, false, true}));
        m_out.clear();
        QCOMPARE(m_session->releaseRelays(), 1);
        m_clock->advance(100);
        QVERIFY(m_out.contains(QStringLiteral("> R4:OFF")));
        QCOMPARE(m_fleet->controller(0).relays(), (std::array<bool, 4>{false, false, false, false}));
    }
};

// Runs without a GUI, on a core application only. The moc file is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ConsoleSession)
#include "tst_ConsoleSession.moc"
