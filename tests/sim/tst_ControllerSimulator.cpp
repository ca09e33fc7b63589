/*
 * Sends command lines straight to one controller simulator, with no link between, and checks its
 * reply lines and internal state. start() builds the simulator on the shared clock and store and
 * opens a session, logIn() logs in with its current PIN, and answer() returns the replies to one
 * command. Replies come out during receive() itself, while streamed readings, air movement and
 * hold control need the clock to advance. The store outlives the simulator within a test, so
 * calling start() again acts as a restart of the controller with its memory kept.
 */
#include "StrictWarnings.h"
#include "platform/VirtualClock.h"
#include "sim/ControllerSimulator.h"
#include "sim/MemoryControllerNvStore.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

#include <clocale>

#include <memory>

class tst_ControllerSimulator : public QObject
{
    Q_OBJECT

private:
    // Not renewed between tests, so its time keeps growing over the whole run. Tests must rely on
    // time passed, not on absolute time.
    VirtualClock m_clock;
    // Declared before the simulator, like the clock, so that both are destroyed after the object
    // built on them.
    MemoryControllerNvStore m_store;
    std::unique_ptr<ControllerSimulator> m_sim;
    QStringList m_lines;

    // Replaces a running simulator but keeps m_store and m_lines. Lines are connected before the
    // session opens, so nothing sent from then on is lost.
    void start(const SimulatorSettings &settings = {})
    {
        m_sim = std::make_unique<ControllerSimulator>(m_clock, m_store, settings);
        connect(m_sim.get(), &ControllerSimulator::lineOut, this,
                [this](const QString &line) { m_lines.append(line); });
        m_sim->setSessionOpen(true);
    }
    // Asks the simulator for its PIN, so it also works after a PIN change or with other settings.
    // It empties m_lines at the end, so tests see only what follows the login.
    void logIn()
    {
        m_sim->receive(QStringLiteral("AUTH:") + m_sim->pin());
        QCOMPARE(m_lines.takeLast(), QStringLiteral("AUTH_OK"));
        m_lines.clear();
    }
    /// Lines sent by \a command, with the streamed ones left out.
    QStringList answer(const QString &command)
    {
        // Drops everything collected so far, so a test that still needs earlier lines must look at
        // them before calling this. The clock isn't advanced here, and that is what keeps streamed
        // lines out.
        m_lines.clear();
        m_sim->receive(command);
        return m_lines;
    }
    QStringList linesStartingWith(const QString &prefix) const
    {
        QStringList result;
        for (const QString &line : m_lines)
            if (line.startsWith(prefix))
                result.append(line);
        return result;
    }

private slots:
    void init()
    {
        // The store is emptied before start(), since a new simulator takes its PIN and calibration
        // from there. Otherwise a PIN set by one test would carry over to the next.
        failOnAnyWarning();
        m_store = MemoryControllerNvStore();
        m_lines.clear();
        start();
    }
    void cleanup() { m_sim.reset(); }

    void loginAnswers_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("factory PIN") << "AUTH:4962"
                                     << "AUTH_OK" << true;
        QTest::newRow("wrong PIN") << "AUTH:1234"
                                   << "AUTH_FAIL" << false;
        // An empty PIN and one with an extra digit are both refused, so the whole text is
        // compared, not just its beginning. The master password rows show that case matters and
        // that the PIN isn't accepted in its place.
        QTest::newRow("empty PIN") << "AUTH:"
                                   << "AUTH_FAIL" << false;
        QTest::newRow("PIN with extra digit") << "AUTH:49621"
                                              << "AUTH_FAIL" << false;
        QTest::newRow("master password") << "AUTH_MASTER:ZARVEK-MASTER-7319"
                                         << "MASTER_AUTH_OK" << true;
        QTest::newRow("wrong master password") << "AUTH_MASTER:zarvek-master-7319"
                                               << "MASTER_AUTH_FAIL" << false;
        QTest::newRow("PIN as master password") << "AUTH_MASTER:4962"
                                                << "MASTER_AUTH_FAIL" << false;
    }
    void loginAnswers()
    {
        QFETCH(QString, command);
        QFETCH(QString, reply);
        QFETCH(bool, loggedIn);
        QCOMPARE(answer(command), QStringList{reply});
        QCOMPARE(m_sim->isLoggedIn(), loggedIn);
    }

    void settingsChooseThePinAndMasterPassword()
    {
        SimulatorSettings settings;
        settings.factoryPin = QStringLiteral("0001");
        settings.masterPassword = QStringLiteral("secret");
        // Replaces the simulator that init() started with default settings. The default PIN must
        // then fail, which shows that the setting replaces it and doesn't merely add a second one.
        start(settings);
        QCOMPARE(answer(QStringLiteral("AUTH:4962")), QStringList{QStringLiteral("AUTH_FAIL")});
        QCOMPARE(answer(QStringLiteral("AUTH:0001")), QStringList{QStringLiteral("AUTH_OK")});
        QCOMPARE(answer(QStringLiteral("AUTH_MASTER:secret")), QStringList{QStringLiteral("MASTER_AUTH_OK")});
    }

    void wrongLoginEndsALogin()
    {
        logIn();
        // A failed attempt ends the login that was in force, and streaming with it: 2000 would
        // otherwise bring 8 pressure lines.
        QCOMPARE(answer(QStringLiteral("AUTH:0000")), QStringList{QStringLiteral("AUTH_FAIL")});
        QVERIFY(!m_sim->isLoggedIn());
        m_clock.advance(2000);
        QVERIFY(linesStartingWith(QStringLiteral("P:")).isEmpty());
    }

    void nothingBeforeLogin_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("relay") << "R1:ON";
        QTest::newRow("both relays") << "R13:ON";
        QTest::newRow("hold") << "HOLD:65.0,52.0";
        QTest::newRow("hold get") << "HOLD_GET";
        QTest::newRow("status") << "STATUS";
        QTest::newRow("cal get") << "CAL_GET";
        QTest::newRow("cal zero") << "CAL_ZERO:0";
        QTest::newRow("cal save") << "CAL_SAVE";
        QTest::newRow("set pin") << "SET_PIN:1111";
    }
    void nothingBeforeLogin()
    {
        QFETCH(QString, command);
        const QList<SensorCal> calibrations = m_sim->calibrations();
        // Commands before login are dropped without any reply, not even an error. The long advance
        // then catches effects that would show up late, such as a hold starting to move relays.
        m_sim->receive(command);
        m_clock.advance(3000);
        QCOMPARE(m_lines, QStringList());
        QCOMPARE(m_sim->relays(), (std::array<bool, 4>{}));
        QVERIFY(!m_sim->hold().isActive());
        QCOMPARE(m_sim->calibrations(), calibrations);
        QCOMPARE(m_sim->pin(), QStringLiteral("4962"));
        // Both entries must still be missing from the store, so neither CAL_SAVE nor SET_PIN wrote
        // to it.
        QVERIFY(!m_store.pin() && !m_store.calibrations());
    }

    void nothingWithoutSession()
    {
        // The PIN is right, so only the closed session can be the reason for the silence.
        m_sim->setSessionOpen(false);
        m_sim->receive(QStringLiteral("AUTH:4962"));
        QVERIFY(!m_sim->isLoggedIn());
        QVERIFY(m_lines.isEmpty());
    }

    void setPin_data()
    {
        QTest::addColumn<QString>("newPin");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("pinAfter");
        QTest::newRow("four digits") << "1357"
                                     << "PIN_SET"
                                     << "1357";
        QTest::newRow("too short") << "135"
                                   << "PIN_INVALID"
                                   << "4962";
        QTest::newRow("empty") << ""
                               << "PIN_INVALID"
                               << "4962";
        QTest::newRow("letters") << "12a4"
                                 << "PIN_INVALID"
                                 << "4962";
    }
    void setPin()
    {
        QFETCH(QString, newPin);
        QFETCH(QString, reply);
        QFETCH(QString, pinAfter);
        logIn();
        QCOMPARE(answer(QStringLiteral("SET_PIN:") + newPin), QStringList{reply});
        QCOMPARE(m_sim->pin(), pinAfter);
        // A refused PIN writes nothing, so the store stays empty and value_or() supplies the
        // factory PIN to compare with.
        QCOMPARE(m_store.pin().value_or(QStringLiteral("4962")), pinAfter);
        // A restarted controller takes the PIN from its memory.
        start();
        QCOMPARE(answer(QStringLiteral("AUTH:") + pinAfter), QStringList{QStringLiteral("AUTH_OK")});
    }

    void streamsWhileLoggedIn()
    {
        // Time passes in an open session without login first, to show that it is the login that
        // starts the stream.
        m_clock.advance(2000);
        QVERIFY(m_lines.isEmpty());
        logIn();
        m_clock.advance(1000);
        // Pressures and voltages come every 250, so 4 times in 1000, while the relay line comes
        // once in that time even when no relay has changed.
        QCOMPARE(linesStartingWith(QStringLiteral("P:")).size(), 4);
        QCOMPARE(linesStartingWith(QStringLiteral("V:")).size(), 4);
        QCOMPARE(linesStartingWith(QStringLiteral("R:")), QStringList{QStringLiteral("R:0000")});
        // Fixes the format readers depend on: three values with exactly one decimal, where a minus
        // sign is allowed. Voltages have three decimals and no sign.
        QVERIFY(QRegularExpression(QStringLiteral("^P:-?\\d+\\.\\d,-?\\d+\\.\\d,-?\\d+\\.\\d$"))
                    .match(linesStartingWith(QStringLiteral("P:")).first())
                    .hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^V:\\d\\.\\d{3},\\d\\.\\d{3},\\d\\.\\d{3}$"))
                    .match(linesStartingWith(QStringLiteral("V:")).first())
                    .hasMatch());
        // Closing the session also ends the login, so opening it again would need a new one.
        m_sim->setSessionOpen(false);
        m_lines.clear();
        m_clock.advance(2000);
        QVERIFY(m_lines.isEmpty());
        QVERIFY(!m_sim->isLoggedIn());
    }

    void streamedValuesGoThroughTheCalibration()
    {
        logIn();
        // One streaming interval, so the lines read below are fresh and the air model still has
        // the state they were made from.
        m_clock.advance(250);
        const QString volts = linesStartingWith(QStringLiteral("V:")).last();
        const QString psi = linesStartingWith(QStringLiteral("P:")).last();
        const QStringList v = volts.mid(2).split(u',');
        const QStringList p = psi.mid(2).split(u',');
        for (int sensor = 0; sensor < 3; ++sensor) {
            QCOMPARE(v[sensor].toFloat(), QString::number(m_sim->air().voltage(sensor), 'f', 3).toFloat());
            // Pressure is the voltage above the zero point times the slope: 2.1 V gives (2.1 -
            // 0.5) * 37.5 = 60.0 psi. The tolerance is half of the one printed decimal plus a
            // little for float error.
            const float expected = (m_sim->air().voltage(sensor) - 0.5f) * 37.5f;
            QVERIFY2(qAbs(p[sensor].toFloat() - expected) <= 0.051f, qPrintable(psi));
        }
        // The true curve is not the default one, so the readings are off by a little.
        QVERIFY(qAbs(m_sim->measuredPressure(0) - m_sim->air().pressure(0)) > 0.1f);
    }

    void relayCommands_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("relayLine");
        QTest::newRow("front up") << QStringList{"R1:ON"} << "R:1000";
        QTest::newRow("front down") << QStringList{"R2:ON"} << "R:0100";
        QTest::newRow("rear up") << QStringList{"R3:ON"} << "R:0010";
        QTest::newRow("rear down") << QStringList{"R4:ON"} << "R:0001";
        // Two digits address a fixed pair of relays: 13 is relays 1 and 3, 24 is relays 2 and 4.
        // In the reply, the first digit stands for relay 1.
        QTest::newRow("all up") << QStringList{"R13:ON"} << "R:1010";
        QTest::newRow("all down") << QStringList{"R24:ON"} << "R:0101";
        QTest::newRow("all up released") << QStringList{"R13:ON", "R13:OFF"} << "R:0000";
        // A pair can be released one by one: R13:ON gives R:1010, then R3:OFF clears the third
        // digit and leaves R:1000.
        QTest::newRow("one of both released") << QStringList{"R13:ON", "R3:OFF"} << "R:1000";
    }
    void relayCommands()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, relayLine);
        logIn();
        for (const QString &command : commands)
            m_sim->receive(command);
        QCOMPARE(m_lines.isEmpty() ? QString() : m_lines.last(), relayLine);
        // Each accepted command is answered by exactly one relay line at once, without waiting for
        // the streamed one.
        QCOMPARE(linesStartingWith(QStringLiteral("R:")).size(), commands.size());
    }

    void unknownRelayCommandsAreIgnored_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("relay 5") << "R5:ON";
        // Relays 1 and 2 both exist, but they aren't one of the pairs, so the command is ignored
        // as a whole and relay 1 doesn't switch either.
        QTest::newRow("relay 12") << "R12:ON";
        QTest::newRow("lower case") << "R1:on";
        QTest::newRow("no state") << "R1:";
    }
    void unknownRelayCommandsAreIgnored()
    {
        QFETCH(QString, command);
        logIn();
        QCOMPARE(answer(command), QStringList());
        QCOMPARE(m_sim->relays(), (std::array<bool, 4>{}));
    }

    void relaysMoveTheAir_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("axle");
        QTest::addColumn<int>("direction");
        QTest::newRow("front up") << "R1:ON" << 0 << 1;
        QTest::newRow("front down") << "R2:ON" << 0 << -1;
        QTest::newRow("rear up") << "R3:ON" << 2 << 1;
        QTest::newRow("rear down") << "R4:ON" << 2 << -1;
    }
    void relaysMoveTheAir()
    {
        QFETCH(QString, command);
        QFETCH(int, axle);
        QFETCH(int, direction);
        logIn();
        // The axles use sensors 0 and 2 and the tank uses 1, so 2 - axle turns 0 into 2 and 2 into
        // 0.
        const int other = 2 - axle;
        const float before = m_sim->air().pressure(axle);
        const float otherBefore = m_sim->air().pressure(other);
        const float tankBefore = m_sim->air().pressure(1);
        m_sim->receive(command);
        m_clock.advance(2000);
        // Multiplying by the direction makes a change the right way positive: a fall of 6 psi with
        // direction -1 gives 6, which passes, while a rise would give a negative value.
        QVERIFY(direction * (m_sim->air().pressure(axle) - before) > 5.0f);
        QCOMPARE(m_sim->air().pressure(other), otherBefore);
        // Raising an axle takes air from the tank, while lowering it lets air out without giving
        // any back, so the tank then keeps its pressure.
        if (direction > 0)
            QVERIFY(m_sim->air().pressure(1) < tankBefore);
        else
            QCOMPARE(m_sim->air().pressure(1), tankBefore);
    }

    void closingTheSessionReleasesHeldRelays()
    {
        logIn();
        m_sim->receive(QStringLiteral("R13:ON"));
        // The relays must drop at once, as the clock isn't advanced before the check. A client
        // that vanishes while a button is held can't send the OFF itself.
        m_sim->setSessionOpen(false);
        QCOMPARE(m_sim->relays(), (std::array<bool, 4>{}));
    }

    void calibration_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("sensor");
        QTest::addColumn<bool>("zeroToVoltage");
        QTest::addColumn<float>("spanReference");
        QTest::newRow("zero front") << "CAL_ZERO:0" << 0 << true << 0.0f;
        QTest::newRow("zero tank") << "CAL_ZERO:1" << 1 << true << 0.0f;
        QTest::newRow("span rear at 100") << "CAL_SPAN:2:100.0" << 2 << false << 100.0f;
        QTest::newRow("span front at 65.5") << "CAL_SPAN:0:65.5" << 0 << false << 65.5f;
    }
    void calibration()
    {
        QFETCH(QString, command);
        QFETCH(int, sensor);
        QFETCH(bool, zeroToVoltage);
        QFETCH(float, spanReference);
        logIn();
        const QStringList reply = answer(command);
        QCOMPARE(reply.size(), 1);
        const SensorCal cal = m_sim->calibrations().at(sensor);
        // The reply must carry the values now in use, with four decimals for the zero voltage and
        // three for the slope.
        QCOMPARE(reply.first(), QStringLiteral("CAL:%1:%2,%3")
                                    .arg(sensor)
                                    .arg(QString::number(cal.zeroV, 'f', 4), QString::number(cal.psiPerV, 'f', 3)));
        // Zeroing moves the zero point to the present voltage and keeps the slope. Span keeps the
        // zero point and picks the slope that makes the present voltage read as the reference: at
        // 2.5 V, a reference of 100 gives 100 / (2.5 - 0.5) = 50 psi/V.
        if (zeroToVoltage) {
            QVERIFY(qAbs(m_sim->measuredPressure(sensor)) < 0.01f);
            QCOMPARE(cal.psiPerV, SensorCal::kDefaultPsiPerV);
        } else {
            QVERIFY(qAbs(m_sim->measuredPressure(sensor) - spanReference) < 0.05f);
            QCOMPARE(cal.zeroV, SensorCal::kDefaultZeroV);
        }
        // Only that sensor changed.
        for (int other = 0; other < 3; ++other)
            if (other != sensor)
                QCOMPARE(m_sim->calibrations().at(other), SensorCal());
        // Reset answers with the defaults, and as the other sensors were untouched, the whole set
        // is then back to default.
        QCOMPARE(answer(QStringLiteral("CAL_RESET:%1").arg(sensor)),
                 QStringList{QStringLiteral("CAL:%1:0.5000,37.500").arg(sensor)});
        QCOMPARE(m_sim->calibrations(), defaultCalibrations());
    }

    void calibrationGetAndSave()
    {
        logIn();
        m_sim->receive(QStringLiteral("CAL_ZERO:1"));
        const SensorCal tank = m_sim->calibrations().at(1);
        const QStringList all = answer(QStringLiteral("CAL_GET"));
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0], QStringLiteral("CAL:0:0.5000,37.500"));
        QCOMPARE(all[1], QStringLiteral("CAL:1:%1,37.500").arg(QString::number(tank.zeroV, 'f', 4)));
        QCOMPARE(all[2], QStringLiteral("CAL:2:0.5000,37.500"));
        // CAL_ZERO changes only the working values; nothing reaches the store before CAL_SAVE.
        QVERIFY(!m_store.calibrations());
        QCOMPARE(answer(QStringLiteral("CAL_SAVE")), QStringList{QStringLiteral("CAL_SAVED")});
        QCOMPARE(m_store.calibrations(), m_sim->calibrations());

        // After a restart the saved calibration is the working one; unsaved changes are lost.
        m_sim->receive(QStringLiteral("CAL_RESET:1"));
        start();
        logIn();
        QCOMPARE(m_sim->calibrations().at(1), tank);
    }

    void refusedCalibrationKeepsTheOldOne_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("reply");
        // Two kinds of refusal: a well-formed span with a reference of zero or less is answered
        // with the unchanged calibration, while a malformed command or an unknown sensor gets no
        // answer at all.
        QTest::newRow("span at zero psi") << "CAL_SPAN:0:0" << QStringList{"CAL:0:0.5000,37.500"};
        QTest::newRow("negative span") << "CAL_SPAN:0:-10" << QStringList{"CAL:0:0.5000,37.500"};
        QTest::newRow("span not a number") << "CAL_SPAN:0:abc" << QStringList();
        QTest::newRow("span without pressure") << "CAL_SPAN:0" << QStringList();
        QTest::newRow("sensor 3") << "CAL_ZERO:3" << QStringList();
        QTest::newRow("sensor -1") << "CAL_RESET:-1" << QStringList();
        QTest::newRow("zero with pressure") << "CAL_ZERO:0:10" << QStringList();
    }
    void refusedCalibrationKeepsTheOldOne()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, reply);
        logIn();
        QCOMPARE(answer(command), reply);
        QCOMPARE(m_sim->calibrations(), defaultCalibrations());
    }

    void spanWithoutSignalAboveZeroIsRefused()
    {
        SimulatorSettings settings;
        // With no front pressure, zeroing puts the zero point at the very voltage the sensor
        // gives.
        settings.frontPsi = 0;
        start(settings);
        logIn();
        m_sim->receive(QStringLiteral("CAL_ZERO:0"));
        // The slope would be 100 divided by a voltage difference of zero, so the span is refused.
        // The sender still gets its one reply line, with the slope unchanged.
        QCOMPARE(answer(QStringLiteral("CAL_SPAN:0:100.0")).size(), 1);
        QCOMPARE(m_sim->calibrations().at(0).psiPerV, SensorCal::kDefaultPsiPerV);
    }

    void holdReachesTargets_data()
    {
        QTest::addColumn<float>("front");
        QTest::addColumn<float>("rear");
        QTest::newRow("both up") << 65.0f << 52.0f;
        QTest::newRow("both down") << 45.0f << 40.0f;
        QTest::newRow("up and down") << 80.0f << 25.0f;
        // Targets close to the present pressures, so the hold must also settle when there is
        // little or nothing to do.
        QTest::newRow("already there") << 60.0f << 50.0f;
    }
    void holdReachesTargets()
    {
        QFETCH(float, front);
        QFETCH(float, rear);
        logIn();
        const QString targets = QString::number(front, 'f', 1) + u',' + QString::number(rear, 'f', 1);
        // Only the first line is compared, because relay lines may follow it when the hold starts
        // to move air.
        QCOMPARE(answer(QStringLiteral("HOLD:") + targets).first(), QStringLiteral("H:1,") + targets);
        // Has to stay below the limit of about 30000 after which an unfinished hold is given up;
        // see holdTimesOut().
        m_clock.advance(25000);
        QVERIFY(m_sim->hold().isActive());
        // A settled hold is still active but keeps its relays closed, so both are checked along
        // with the pressures.
        QVERIFY(m_sim->hold().isSettled());
        QCOMPARE(m_sim->relays(), (std::array<bool, 4>{}));
        QVERIFY2(qAbs(m_sim->measuredPressure(0) - front) <= 2.0f,
                 qPrintable(QString::number(m_sim->measuredPressure(0))));
        QVERIFY2(qAbs(m_sim->measuredPressure(2) - rear) <= 2.0f,
                 qPrintable(QString::number(m_sim->measuredPressure(2))));
        QVERIFY(!m_lines.contains(QStringLiteral("H:E")));
        QCOMPARE(answer(QStringLiteral("HOLD_GET")), QStringList{QStringLiteral("H:1,") + targets});
    }

    void holdTimesOut_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("front above cut-out") << "HOLD:200.0,50.0";
        QTest::newRow("rear below zero") << "HOLD:60.0,-20.0";
    }
    void holdTimesOut()
    {
        QFETCH(QString, command);
        logIn();
        m_sim->receive(command);
        // The hold must still run at 29900 and be over at 30100, which pins the time limit between
        // the two without depending on the exact step.
        m_clock.advance(29900);
        QVERIFY(m_sim->hold().isActive());
        QVERIFY(!m_lines.contains(QStringLiteral("H:E")));
        m_clock.advance(200);
        QVERIFY(!m_sim->hold().isActive());
        QVERIFY(m_lines.contains(QStringLiteral("H:E")));
        QCOMPARE(m_sim->relays(), (std::array<bool, 4>{}));
        // The error is remembered: HOLD_GET keeps reporting it until HOLD:OFF clears it, after
        // which the answer is H:0.
        QCOMPARE(answer(QStringLiteral("HOLD_GET")), QStringList{QStringLiteral("H:E")});
        QCOMPARE(answer(QStringLiteral("HOLD:OFF")), QStringList{QStringLiteral("H:0")});
        QCOMPARE(answer(QStringLiteral("HOLD_GET")), QStringList{QStringLiteral("H:0")});
    }

    void holdOff()
    {
        logIn();
        m_sim->receive(QStringLiteral("HOLD:80.0,70.0"));
        m_clock.advance(500);
        // Both axles are still well below their targets, so the hold has both raising relays open
        // and there is something to release.
        QCOMPARE(m_sim->relays(), (std::array<bool, 4>{true, false, true, false}));
        const QStringList reply = answer(QStringLiteral("HOLD:OFF"));
        // The order counts: the relays are reported closed before the hold is reported off.
        QCOMPARE(reply, (QStringList{QStringLiteral("R:0000"), QStringLiteral("H:0")}));
        QVERIFY(!m_sim->hold().isActive());
        QCOMPARE(answer(QStringLiteral("HOLD_GET")), QStringList{QStringLiteral("H:0")});
    }

    void relayCommandStopsTheHold_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("relayLine");
        QTest::newRow("press") << "R2:ON"
                               << "R:0100";
        QTest::newRow("release") << "R1:OFF"
                                 << "R:0000";
        QTest::newRow("both") << "R24:ON"
                              << "R:0101";
    }
    void relayCommandStopsTheHold()
    {
        QFETCH(QString, command);
        QFETCH(QString, relayLine);
        logIn();
        m_sim->receive(QStringLiteral("HOLD:80.0,70.0"));
        m_clock.advance(500);
        const QStringList reply = answer(command);
        // The hold ends first and the command is carried out after it, so the last line shows the
        // relays as the command left them. Between the two, a line about the hold releasing its
        // own relays may appear.
        QCOMPARE(reply.first(), QStringLiteral("H:0"));
        QCOMPARE(reply.last(), relayLine);
        QVERIFY(!m_sim->hold().isActive());
        // Relay 1 was opened by the hold and no row switches it on again, so if it came back on,
        // the hold would still be at work.
        m_clock.advance(1000);
        QCOMPARE(m_sim->relays().at(0), false);
    }

    void malformedHoldIsIgnored_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("one target") << "HOLD:65.0";
        QTest::newRow("three targets") << "HOLD:65.0,52.0,1";
        QTest::newRow("not a number") << "HOLD:abc,52.0";
        // Split at its commas, this text has the three parts "65", "0;52" and "0", so it can't
        // pass as two targets.
        QTest::newRow("decimal comma") << "HOLD:65,0;52,0";
    }
    void malformedHoldIsIgnored()
    {
        QFETCH(QString, command);
        logIn();
        QCOMPARE(answer(command), QStringList());
        QVERIFY(!m_sim->hold().isActive());
    }

    void status()
    {
        logIn();
        QCOMPARE(answer(QStringLiteral("STATUS")), QStringList{QStringLiteral("STATUS:ADS=OK,HOLD=OFF,COMP=OFF")});
        m_sim->receive(QStringLiteral("HOLD:60.0,50.0"));
        m_sim->setConverterFailed(true);
        // Far shorter than the streaming interval, yet the failure must already show and have
        // ended the hold, so neither waits for the next streamed reading.
        m_clock.advance(50);
        QCOMPARE(answer(QStringLiteral("STATUS")), QStringList{QStringLiteral("STATUS:ADS=ERR,HOLD=OFF,COMP=OFF")});
    }

    void converterFailure()
    {
        logIn();
        m_sim->receive(QStringLiteral("HOLD:80.0,70.0"));
        m_clock.advance(300);
        m_sim->setConverterFailed(true);
        m_lines.clear();
        m_clock.advance(1000);
        QVERIFY(m_lines.contains(QStringLiteral("H:E")));
        QCOMPARE(m_sim->relays(), (std::array<bool, 4>{}));
        // The stream keeps its pace of 4 lines in 1000 but carries an error mark in place of
        // numbers, and voltage lines are left out altogether.
        QCOMPARE(linesStartingWith(QStringLiteral("P:")), QStringList(4, QStringLiteral("P:ERR")));
        QVERIFY(linesStartingWith(QStringLiteral("V:")).isEmpty());
        // Without readings a new hold is refused with the error line, and zeroing answers with the
        // unchanged calibration, as there is no voltage to take.
        QCOMPARE(answer(QStringLiteral("HOLD:60.0,50.0")), QStringList{QStringLiteral("H:E")});
        QCOMPARE(answer(QStringLiteral("CAL_ZERO:0")), QStringList{QStringLiteral("CAL:0:0.5000,37.500")});

        m_sim->setConverterFailed(false);
        m_lines.clear();
        // One interval is enough to get real numbers again, with the login still in force.
        m_clock.advance(250);
        QCOMPARE(linesStartingWith(QStringLiteral("P:")).size(), 1);
        QVERIFY(linesStartingWith(QStringLiteral("P:")).first() != QStringLiteral("P:ERR"));
    }

    void numbersIgnoreTheProcessLocale()
    {
        const QLocale previousDefault;
        // setlocale() returns a pointer to storage that later calls may overwrite, so the name is
        // copied into a QByteArray before the locale is changed.
        const QByteArray previous = std::setlocale(LC_ALL, nullptr);
        // QVERIFY and QCOMPARE leave the function on failure, so only a scope guard makes sure
        // that the tests after this one run in the former locale.
        const auto restore = qScopeGuard([&] {
            std::setlocale(LC_ALL, previous.constData());
            QLocale::setDefault(previousDefault);
        });
        // Hungarian writes a comma as the decimal sign, which would clash with the comma between
        // values. The call returns null when this locale isn't installed, and the test then fails
        // here instead of passing without testing anything.
        QVERIFY(std::setlocale(LC_ALL, "hu_HU.UTF-8"));
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        logIn();
        QCOMPARE(answer(QStringLiteral("HOLD:65.0,52.5")), QStringList{QStringLiteral("H:1,65.0,52.5")});
        QVERIFY(QRegularExpression(QStringLiteral("^CAL:2:0\\.5000,\\d+\\.\\d{3}$"))
                    .match(answer(QStringLiteral("CAL_SPAN:2:100.0")).value(0))
                    .hasMatch());
        m_lines.clear();
        m_clock.advance(250);
        QVERIFY(QRegularExpression(QStringLiteral("^P:-?\\d+\\.\\d,-?\\d+\\.\\d,-?\\d+\\.\\d$"))
                    .match(linesStartingWith(QStringLiteral("P:")).value(0))
                    .hasMatch());
    }

    void sameRunSameLines()
    {
        const auto run = [this] {
            m_lines.clear();
            // A new simulator begins again with the starting pressures, and a hold writes nothing
            // to the store, so both runs have the same start.
            start();
            logIn();
            m_sim->receive(QStringLiteral("HOLD:75.0,40.0"));
            m_clock.advance(5000);
            return m_lines;
        };
        const QStringList first = run();
        // The second run begins at a later clock time, so equal lines show that the output depends
        // neither on absolute time nor on unrepeatable random values.
        QCOMPARE(run(), first);
    }
};

QTEST_GUILESS_MAIN(tst_ControllerSimulator)
#include "tst_ControllerSimulator.moc"
