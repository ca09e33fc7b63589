#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LeakThreshold.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "app/PressureHistory.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"
#include "model/PressureLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The active controller's pressure log through the view model, against the
// simulated controllers and the virtual clock.
class tst_ViewModelPressureLog : public QObject
{
    Q_OBJECT

private:
    static void logIn(AppRig &rig) { QVERIFY(rig.logIn()); }

    // Logs in after a start-up with a remembered controller.
    static void reconnect(AppRig &rig)
    {
        rig.advance(MainViewModel::kStartupReconnectDelay.count() + AppRig::kLoginTime + 3000);
        QCOMPARE(rig.viewModel().link().connectionState, BleConnectionState::authenticated);
    }

    // The upper bound is half the qint64 maximum: still far beyond any sample time, with room to
    // add to it without overflow.
    static std::vector<PressureSample> everything(const AppRig &rig)
    {
        return rig.viewModel().pressureHistory()->samples(0, std::numeric_limits<qint64>::max() / 2);
    }

    static QString logFolder(AppRig &rig, int controller)
    {
        return PressureLog::folderFor(QDir(rig.documents().path()).filePath(PressureHistory::kFolderName),
                                      rig.controllerId(controller));
    }

    // An absence of \a hours with the app closed; the controller stays powered.
    static void awayFor(AppRig &rig, double hours)
    {
        // The app must be gone before the clock moves, so that no samples fill the gap. The wall
        // time is then derived from the total elapsed time, not just this absence, and set before
        // the start: 8 hours add 28,800,000 ms, or 28,800 s.
        rig.stop();
        rig.clock().advance(qint64(hours * 3600 * 1000));
        rig.setUnixSeconds(AppRig::kStartUnixSeconds + rig.clock().elapsedMs() / 1000);
        rig.start();
        reconnect(rig);
    }

private slots:
    void init() { failOnAnyWarning(); }

    void oneSampleASecondWithItsSpread()
    {
        AppRig rig;
        logIn(rig);
        rig.advance(30000);
        // About 30 samples are due after 30 s; the range leaves room for the login time and for
        // seconds cut off at either end. The loop below then proves there is no gap and no
        // duplicate second.
        const auto samples = everything(rig);
        // Four readings a second, one sample each.
        QVERIFY2(samples.size() >= 28 && samples.size() <= 33, qPrintable(QString::number(samples.size())));
        for (size_t i = 1; i < samples.size(); ++i)
            QCOMPARE(samples[i].unixSeconds, samples[i - 1].unixSeconds + 1);
        const PressureSample &last = samples.back();
        QVERIFY(std::abs(last.mean[0] - rig.controller(0).measuredPressure(0)) < 0.1f);
        QVERIFY(last.isQuiet());
    }

    void relaysAndHoldAreLogged()
    {
        AppRig rig;
        logIn(rig);
        rig.viewModel().bleManager()->writeWithoutResponse(u"R1:ON"_s);
        rig.advance(3000);
        rig.viewModel().bleManager()->writeWithoutResponse(u"R1:OFF"_s);
        rig.viewModel().holdPreset(0);
        rig.advance(3000);
        const auto samples = everything(rig);
        // Bit 0 of the mask is relay 1. One matching sample is enough, since those taken before
        // and after the switching carry other states.
        QVERIFY(std::any_of(samples.begin(), samples.end(), [](const PressureSample &s) { return s.relayMask & 1; }));
        QVERIFY(std::any_of(samples.begin(), samples.end(), [](const PressureSample &s) { return s.holdActive; }));
    }

    void logSurvivesARestart()
    {
        AppRig rig;
        logIn(rig);
        rig.advance(10000);
        const auto before = everything(rig);
        QVERIFY(!before.empty());
        rig.restart();
        // Nothing is read before it is asked for.
        QVERIFY(rig.viewModel().pressureHistory()->samples(0, 0).empty());
        // The query above has asked for the log; this lets the read finish. The new run may
        // already add samples, so the size may grow, but the oldest sample must be the same.
        rig.settle();
        const auto after = everything(rig);
        QVERIFY(after.size() >= before.size());
        QCOMPARE(after.front(), before.front());
    }

    // What each controller's log holds on disk and pending, as a later run reads it.
    static std::vector<PressureSample> logOf(AppRig &rig, int controller)
    {
        rig.viewModel().pressureHistory()->flush();
        return PressureLog(logFolder(rig, controller)).read(0, std::numeric_limits<qint64>::max() / 2);
    }

    // The link clears the readings of the controller it leaves; the view
    // model sees the cleared values one turn later, after the active
    // controller has changed, and must not log them as the new one's.
    void switchingControllersLogsOnlyRealReadings()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.seedSavedDevice(1, rig.controllerPin(1));
        rig.start();
        reconnect(rig);
        QCOMPARE(rig.viewModel().activeDeviceId(), rig.controllerId(0));
        rig.advance(5000);
        for (const int next : {1, 0, 1}) {
            rig.viewModel().loginFlow()->connectToDeviceId(rig.controllerId(next));
            rig.advance(AppRig::kLoginTime + 5000);
            QCOMPARE(rig.viewModel().activeDeviceId(), rig.controllerId(next));
            QVERIFY(rig.viewModel().link().authenticated());
        }
        for (const int controller : {0, 1}) {
            const auto samples = logOf(rig, controller);
            QVERIFY(samples.size() >= 8);
            for (const PressureSample &s : samples) {
                for (int sensor = 0; sensor < PressureSample::kSensorCount; ++sensor) {
                    const float real = rig.controller(controller).measuredPressure(sensor);
                    QVERIFY2(std::abs(s.min[sensor] - real) < 2.f,
                             qPrintable(u"controller %1 sensor %2 at %3: %4 psi, real %5"_s.arg(controller)
                                            .arg(sensor)
                                            .arg(s.unixSeconds)
                                            .arg(s.min[sensor])
                                            .arg(real)));
                }
            }
        }
    }

    // One session with the wall clock days ahead, then the clock set right:
    // every day of the week before is still there.
    void aClockAheadForOneSessionDeletesNoDay()
    {
        constexpr qint64 kDay = PressureLog::kSecondsPerDay;
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        const qint64 today = AppRig::kStartUnixSeconds;
        {
            qint64 now = today;
            PressureLog log(logFolder(rig, 0), [&now] { return now; });
            for (int back = PressureLog::kRetentionDays - 1; back >= 0; --back) {
                now = today - back * kDay - 3600;
                PressureSample s;
                s.unixSeconds = now;
                s.mean = s.min = s.max = {60.f, 130.f, 50.f};
                log.append(s);
                QVERIFY(log.flush());
            }
        }
        rig.setUnixSeconds(today + 3 * kDay);
        rig.start();
        reconnect(rig);
        rig.advance(15000);
        rig.stop();
        rig.setUnixSeconds(today + 60);
        rig.start();
        reconnect(rig);
        rig.advance(5000);
        rig.viewModel().pressureHistory()->flush();
        const auto samples = rig.viewModel().pressureHistory()->samples(today - 7 * kDay, today - 1800);
        QCOMPARE(int(samples.size()), PressureLog::kRetentionDays);
    }

    // What a SIGKILL leaves is what is on disk at that moment: every write
    // is one unbuffered write(), which the kernel keeps when the process
    // dies. Looked at every 50 ms for half a minute, the readings not on
    // disk yet never span more than two seconds.
    void aKillLosesAtMostTwoSeconds()
    {
        constexpr qint64 kStepMs = 50;
        constexpr qint64 kMaxLossMs = 2000;
        AppRig rig;
        logIn(rig);
        rig.advance(5000);
        const QString folder = logFolder(rig, 0);
        PressureHistory *history = rig.viewModel().pressureHistory();
        qint64 worst = 0;
        for (qint64 t = 0; t < 30000; t += kStepMs) {
            rig.advance(kStepMs);
            const auto onDisk = PressureLog(folder).newest(1);
            QVERIFY(!onDisk.empty());
            // The whole second of the newest sample is kept.
            worst = std::max(worst, history->nowMs() - (onDisk.back().unixSeconds + 1) * 1000);
        }
        qInfo("a kill loses at most %lld ms of readings", static_cast<long long>(worst));
        QVERIFY2(worst <= kMaxLossMs, qPrintable(QString::number(worst)));
    }

    void deletingTheControllerDeletesItsLog()
    {
        AppRig rig;
        logIn(rig);
        rig.advance(5000);
        rig.viewModel().pressureHistory()->flush();
        QVERIFY(QFileInfo::exists(logFolder(rig, 0)));
        rig.viewModel().deleteDevice(rig.viewModel().storedDevice(rig.controllerId(0)).value());
        rig.advance(3000);
        QVERIFY(!QFileInfo::exists(logFolder(rig, 0)));
    }

    void nothingIsLoggedWithoutALogin()
    {
        AppRig rig;
        // Looks for the parent folder of all logs, so a log for any controller would fail the
        // test.
        rig.advance(5000);
        QVERIFY(!QFileInfo::exists(QDir(rig.documents().path()).filePath(PressureHistory::kFolderName)));
    }

    void overnightCheck_data()
    {
        QTest::addColumn<float>("frontLeak");
        QTest::addColumn<float>("tankLeak");
        QTest::addColumn<bool>("relayAtEnd");
        QTest::addColumn<QString>("warning");
        QTest::newRow("tight") << 0.f << 0.f << false << QString();
        // The simulated sensors read about 1 % high before calibration.
        QTest::newRow("front leaks") << 6.f << 0.f << false << u"Lehetséges szivárgás: ELSŐ TENGELY 6.1 psi/óra"_s;
        QTest::newRow("tank leaks") << 0.f << 2.f << false << u"Lehetséges szivárgás: KÖZÖS 2.0 psi/óra"_s;
        QTest::newRow("relay on at the end") << 6.f << 0.f << true << QString();
    }
    void overnightCheck()
    {
        QFETCH(float, frontLeak);
        QFETCH(float, tankLeak);
        QFETCH(bool, relayAtEnd);
        QFETCH(QString, warning);

        SimulatorSettings settings;
        settings.leakPsiPerHour = {frontLeak, tankLeak, 0.f};
        // High enough that the compressor does not refill it overnight.
        settings.tankPsi = 145.f;
        settings.compressorCutInPsi = 100.f;
        AppRig rig(true, settings);
        logIn(rig);
        rig.advance(20000);
        QVERIFY(rig.viewModel().pressureHistory()->overnightWarning().isEmpty());
        if (relayAtEnd) {
            // Held until the app goes; the controller lets go when the connection ends.
            rig.viewModel().bleManager()->writeWithoutResponse(u"R1:ON"_s);
            rig.advance(2500);
            QVERIFY(rig.viewModel().link().relayStates.at(0));
        }
        awayFor(rig, 8);
        rig.advance(15000);
        QCOMPARE(rig.viewModel().pressureHistory()->overnightWarning(), warning);
        if (!warning.isEmpty()) {
            QSignalSpy changed(rig.viewModel().pressureHistory(), &PressureHistory::overnightChanged);
            rig.viewModel().pressureHistory()->dismissOvernightWarning();
            QCOMPARE(changed.count(), 1);
            QVERIFY(rig.viewModel().pressureHistory()->overnightWarning().isEmpty());
        }
    }

    // The warning after a night follows the threshold as it is stepped.
    void overnightFollowsTheThreshold()
    {
        SimulatorSettings settings;
        settings.leakPsiPerHour = {6.f, 0.f, 0.f};
        AppRig rig(true, settings);
        logIn(rig);
        rig.advance(20000);
        awayFor(rig, 8);
        rig.advance(15000);
        PressureHistory &history = *rig.viewModel().pressureHistory();
        LeakThreshold &threshold = *rig.viewModel().leakThreshold();
        QCOMPARE(history.overnightWarning(), u"Lehetséges szivárgás: ELSŐ TENGELY 6.1 psi/óra"_s);
        QSignalSpy changed(&history, &PressureHistory::overnightChanged);
        while (threshold.canRaise())
            threshold.raise();
        QVERIFY(history.overnightWarning().isEmpty());
        QCOMPARE(history.overnightRates()[0]->verdict, LeakVerdict::noLeak);
        // Eight hours pin the rate to a few hundredths.
        for (int i = 0; i < 7; ++i)
            threshold.lower();
        QCOMPARE(threshold.psiPerHour(), 6.5);
        QVERIFY(history.overnightWarning().isEmpty());
        threshold.lower();
        QCOMPARE(history.overnightWarning(), u"Lehetséges szivárgás: ELSŐ TENGELY 6.1 psi/óra"_s);
        // Once a step: 26 up to 10 psi/h, 8 down.
        QCOMPARE(changed.count(), 26 + 8);
        // Kept for the next start.
        QCOMPARE(rig.keyValues().value(LeakThreshold::kKey), std::optional<QByteArray>("6"));
    }

    void leakThresholdIsASetting()
    {
        SimulatorSettings settings;
        settings.leakPsiPerHour = {6.f, 0.f, 0.f};
        AppRig rig(false, settings);
        rig.keyValues().setValue(LeakThreshold::kKey, "10");
        rig.start();
        QCOMPARE(rig.viewModel().leakThreshold()->psiPerHour(), 10.0);
        logIn(rig);
        rig.advance(20000);
        awayFor(rig, 8);
        rig.advance(15000);
        QVERIFY(rig.viewModel().pressureHistory()->overnightWarning().isEmpty());
        const auto rates = rig.viewModel().pressureHistory()->overnightRates();
        QVERIFY(rates[0]);
        QVERIFY(std::abs(rates[0]->lossPsiPerHour - 6.0) < 0.3);
    }
};

QTEST_GUILESS_MAIN(tst_ViewModelPressureLog)
#include "tst_ViewModelPressureLog.moc"
