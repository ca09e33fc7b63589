/*
 * Drives a leak-down test through AppRig's simulated time and checks its phases, its verdicts per
 * circuit and the reasons it stops. A run goes from request() to confirming, then confirm() leads
 * to running, by way of stoppingHold when a hold is active, and it ends as finished or aborted
 * until dismiss() brings it back to idle. The cases that measure log in first, because a request
 * without a login is ignored. Time passes only through the rig's advance() and settle(), so the
 * phase right after a call shows what that call did by itself.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LeakDownTest.h"
#include "app/LeakThreshold.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "app/PressureHistory.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// Lets the function type be a column of a data table; stopsWithItsReason keeps its interruptions
// that way.
Q_DECLARE_METATYPE(std::function<void(AppRig &)>)

// The leak-down test against a simulated controller with a slow leak.
class tst_LeakDownTest : public QObject
{
    Q_OBJECT

private:
    // Only the first value leaks: 6 psi/h comes to 0.5 psi over a five-minute test, while the
    // other two stay at zero and must be judged tight.
    static SimulatorSettings frontLeak()
    {
        SimulatorSettings settings;
        settings.leakPsiPerHour = {6.f, 0.f, 0.f};
        return settings;
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so the strict
    // handling of warnings covers them all.
    void init() { failOnAnyWarning(); }

    void findsTheSimulatedLeak()
    {
        auto rig = std::make_unique<AppRig>(true, frontLeak());
        QVERIFY(rig->logIn());
        // Drops what the login wrote, so that the look for HOLD commands at the end sees only what
        // came after it.
        rig->clearWrittenCommands(0);
        LeakDownTest &test = *rig->viewModel().leakDownTest();
        test.request(5);
        QCOMPARE(test.phase(), LeakDownTest::Phase::confirming);
        // Nothing is sent before the confirmation.
        rig->advance(1000);
        QCOMPARE(test.phase(), LeakDownTest::Phase::confirming);
        test.confirm();
        QCOMPARE(test.phase(), LeakDownTest::Phase::running);
        // 150 s is half of the requested 5 minutes (300 s), hence the progress of 0.5 and the 150
        // s left.
        rig->advance(150 * 1000);
        QVERIFY(std::abs(test.progress() - 0.5) < 0.01);
        QCOMPARE(test.secondsLeft(), 150);
        // The second half, with 1.5 s to spare so that the end of the run is certainly behind.
        rig->advance(150 * 1000 + 1500);
        QCOMPARE(test.phase(), LeakDownTest::Phase::finished);
        const auto rates = test.rates();
        // The tolerance is tight: 0.5 psi/h is only about 0.04 psi over the five minutes.
        QVERIFY2(std::abs(rates[0].lossPsiPerHour - 6.0) < 0.5, qPrintable(QString::number(rates[0].lossPsiPerHour)));
        QVERIFY(rates[0].marginPsiPerHour < 0.5);
        // At least 290 samples in 300 s means nearly one a second, with a few allowed to be
        // missing.
        QVERIFY(rates[0].samples >= 290);
        // A loss above 5.5 with a margin below 0.5 leaves more than 5 psi/h even at the low end of
        // the range.
        QCOMPARE(rates[0].verdict, LeakVerdict::leak);
        QCOMPARE(rates[2].verdict, LeakVerdict::noLeak);
        QVERIFY(std::abs(rates[2].lossPsiPerHour) < 0.3);
        QCOMPARE(rates[1].verdict, LeakVerdict::noLeak);
        QCOMPARE(test.results().size(), 3);
        // results() carries the verdict as an int within a map, and it must agree with the enum in
        // rates().
        QCOMPARE(test.results().at(0).toMap().value(u"verdict"_s).toInt(), int(LeakVerdict::leak));
        // The test sent nothing of its own.
        QVERIFY(rig->writtenCommands(0).filter(u"HOLD"_s).isEmpty());
        test.dismiss();
        QCOMPARE(test.phase(), LeakDownTest::Phase::idle);
    }

    // The counterpart of findsTheSimulatedLeak: the same length with the simulator's default
    // settings, where no rate may be judged a leak.
    void silentWithoutALeak()
    {
        auto rig = std::make_unique<AppRig>(true);
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        LeakDownTest &test = *rig->viewModel().leakDownTest();
        test.request(5);
        test.confirm();
        rig->advance(5 * 60 * 1000 + 1500);
        QCOMPARE(test.phase(), LeakDownTest::Phase::finished);
        for (const LeakRate &rate : test.rates())
            QCOMPARE(rate.verdict, LeakVerdict::noLeak);
    }

    // A finished report is judged anew, at once, when the threshold moves.
    void verdictsFollowTheThreshold()
    {
        auto rig = std::make_unique<AppRig>(true, frontLeak());
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        LeakDownTest &test = *rig->viewModel().leakDownTest();
        LeakThreshold &threshold = *rig->viewModel().leakThreshold();
        test.request(5);
        test.confirm();
        rig->advance(5 * 60 * 1000 + 1500);
        QCOMPARE(test.phase(), LeakDownTest::Phase::finished);
        QCOMPARE(test.rates()[0].verdict, LeakVerdict::leak);
        // Created after the run has finished, so it counts only the changes the threshold causes.
        QSignalSpy results(&test, &LeakDownTest::resultsChanged);
        // The front reads about 6.1 ± 0.3 psi/h.
        const struct
        {
            // With the front between 5.8 and 6.4 psi/h, a threshold of 10 or 8 lies above the
            // range (no leak), 0.2 lies below it (leak) and 6.0 falls inside it (uncertain). The
            // last step goes up again, so a verdict of leak must be able to turn back.
            double threshold;
            LeakVerdict front;
        } steps[] = {{10.0, LeakVerdict::noLeak},
                     {6.0, LeakVerdict::uncertain},
                     {0.2, LeakVerdict::leak},
                     {8.0, LeakVerdict::noLeak}};
        for (const auto &step : steps) {
            // Only one of the two loops moves for a given step. The targets have to be values the
            // stepping reaches, between 0.2 and 10.0: beyond a limit the threshold stops moving
            // and the loop would never end.
            while (threshold.psiPerHour() < step.threshold)
                threshold.raise();
            while (threshold.psiPerHour() > step.threshold)
                threshold.lower();
            const QString at = QString::number(step.threshold);
            QVERIFY2(test.rates()[0].verdict == step.front, qPrintable(at));
            QCOMPARE(test.results().at(0).toMap().value(u"verdict"_s).toInt(), int(step.front));
            // The measured loss stays as it was; only its verdict depends on the threshold.
            QVERIFY2(std::abs(test.rates()[0].lossPsiPerHour - 6.1) < 0.3, qPrintable(at));
        }
        QVERIFY(results.count() > 0);
        // A report put away stays away.
        test.dismiss();
        // Goes from 8.0 to 7.5, a real change, which must not bring the dismissed report back.
        threshold.lower();
        QVERIFY(test.results().isEmpty());
    }

    // A hold must be off before measuring starts, so confirm() passes through stoppingHold instead
    // of going straight to running.
    void turnsARunningHoldOffFirst()
    {
        auto rig = std::make_unique<AppRig>(true, frontLeak());
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        vm.holdPreset(0);
        rig->advance(3000);
        QVERIFY(vm.link().holdState.active);
        LeakDownTest &test = *vm.leakDownTest();
        test.request(5);
        // Clears the commands that started the hold, so a HOLD:OFF found below was written after
        // confirm().
        rig->clearWrittenCommands(0);
        test.confirm();
        QCOMPARE(test.phase(), LeakDownTest::Phase::stoppingHold);
        rig->advance(2000);
        QVERIFY(rig->writtenCommands(0).contains(u"HOLD:OFF"_s));
        QCOMPARE(test.phase(), LeakDownTest::Phase::running);
        // Running began at some point within the 2 s above, so a full five minutes counted from
        // here reaches past its end.
        rig->advance(5 * 60 * 1000 + 1500);
        QCOMPARE(test.phase(), LeakDownTest::Phase::finished);
        QCOMPARE(test.rates()[0].verdict, LeakVerdict::leak);
    }

    void onlyTheOfferedLengths_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("offered");
        QTest::newRow("5") << 5 << true;
        QTest::newRow("15") << 15 << true;
        QTest::newRow("60") << 60 << true;
        QTest::newRow("0") << 0 << false;
        // 30 lies between two offered lengths and is still refused: the lengths are a fixed
        // choice, not a range.
        QTest::newRow("30") << 30 << false;
    }
    void onlyTheOfferedLengths()
    {
        QFETCH(int, minutes);
        QFETCH(bool, offered);
        auto rig = std::make_unique<AppRig>(true);
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        LeakDownTest &test = *rig->viewModel().leakDownTest();
        test.request(minutes);
        QCOMPARE(test.phase() == LeakDownTest::Phase::confirming, offered);
        // Called for the refused lengths too, where it must leave idle alone. From confirming it
        // leads back to idle, not to aborted as it does once the test is running.
        test.cancel();
        QCOMPARE(test.phase(), LeakDownTest::Phase::idle);
    }

    // The rig is never logged in, so the request must be ignored without even reaching confirming.
    void notWithoutALogin()
    {
        AppRig rig;
        rig.advance(1000);
        rig.viewModel().leakDownTest()->request(5);
        QCOMPARE(rig.viewModel().leakDownTest()->phase(), LeakDownTest::Phase::idle);
    }

    // The test judges the link's state as the screens and its samples get
    // it, a turn late: it stops in the turn the screen says the link is gone.
    void followsTheStateTheScreensShow()
    {
        auto rig = std::make_unique<AppRig>(true);
        QVERIFY(rig->logIn());
        LeakDownTest &test = *rig->viewModel().leakDownTest();
        test.request(15);
        test.confirm();
        rig->advance(30000);
        QCOMPARE(test.phase(), LeakDownTest::Phase::running);

        rig->viewModel().bleManager()->disconnect();
        // Until settle() runs, the view model still shows the old state, and the test must not be
        // ahead of it.
        QVERIFY(rig->viewModel().link().authenticated());
        QCOMPARE(test.phase(), LeakDownTest::Phase::running);
        rig->settle();
        QVERIFY(!rig->viewModel().link().authenticated());
        QCOMPARE(test.phase(), LeakDownTest::Phase::aborted);
        QCOMPARE(test.abortReason(), LeakDownTest::AbortReason::disconnected);
    }

    void stopsWithItsReason_data()
    {
        QTest::addColumn<std::function<void(AppRig &)>>("interrupt");
        QTest::addColumn<LeakDownTest::AbortReason>("reason");
        // Press and release follow each other without any time passing, so even the shortest press
        // has to end the test, and it must be reported as drivePressed rather than as
        // relaySwitched.
        QTest::newRow("drive press") << std::function<void(AppRig &)>([](AppRig &rig) {
            rig.viewModel().bleManager()->switchRelays(DriveControl::frontUp, true);
            rig.viewModel().bleManager()->switchRelays(DriveControl::frontUp, false);
        }) << LeakDownTest::AbortReason::drivePressed;
        QTest::newRow("hold start") << std::function<void(AppRig &)>([](AppRig &rig) { rig.viewModel().holdPreset(1); })
                                    << LeakDownTest::AbortReason::holdStarted;
        // Writes the relay command straight to the link, past switchRelays() and holdPreset(), so
        // the test can only blame a relay it did not see the app switch.
        QTest::newRow("relay from elsewhere") << std::function<void(AppRig &)>([](AppRig &rig) {
            rig.viewModel().bleManager()->writeWithoutResponse(u"R3:ON"_s);
        }) << LeakDownTest::AbortReason::relaySwitched;
        QTest::newRow("disconnect") << std::function<void(AppRig &)>([](AppRig &rig) {
            rig.viewModel().bleManager()->disconnect();
        }) << LeakDownTest::AbortReason::disconnected;
        // Here the connection is cut at the central instead of through the manager's own
        // disconnect(), yet the reason is the same.
        QTest::newRow("out of range") << std::function<void(AppRig &)>([](AppRig &rig) {
            rig.central().cancelPeripheralConnection(rig.controllerId(0));
        }) << LeakDownTest::AbortReason::disconnected;
        QTest::newRow("cancelled") << std::function<void(AppRig &)>([](AppRig &rig) {
            rig.viewModel().leakDownTest()->cancel();
        }) << LeakDownTest::AbortReason::cancelled;
    }
    // Each row interrupts a 15-minute test 30 s after it was confirmed.
    void stopsWithItsReason()
    {
        QFETCH(std::function<void(AppRig &)>, interrupt);
        QFETCH(LeakDownTest::AbortReason, reason);
        auto rig = std::make_unique<AppRig>(true);
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        LeakDownTest &test = *rig->viewModel().leakDownTest();
        test.request(15);
        test.confirm();
        rig->advance(30000);
        QCOMPARE(test.phase(), LeakDownTest::Phase::running);
        interrupt(*rig);
        // Gives the interruption time to travel over the simulated link and back; some rows show
        // only after that.
        rig->advance(3000);
        QCOMPARE(test.phase(), LeakDownTest::Phase::aborted);
        QCOMPARE(test.abortReason(), reason);
        // Thirty seconds of samples were taken, but an aborted test must not offer them as a
        // report.
        QVERIFY(test.results().isEmpty());
        // Its timer is gone with it.
        rig->advance(15 * 60 * 1000);
        // 15 minutes is the whole requested length, so a timer still running would have turned the
        // phase to finished by now.
        QCOMPARE(test.phase(), LeakDownTest::Phase::aborted);
        // The reason outlives the abort until the user puts it away; dismissing clears it.
        test.dismiss();
        QCOMPARE(test.abortReason(), LeakDownTest::AbortReason::none);
    }
};

// Runs on a QCoreApplication without a GUI. The .moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(tst_LeakDownTest)
#include "tst_LeakDownTest.moc"
