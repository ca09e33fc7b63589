/*
 * Runs the simulated air system through fills, vents, leaks and compressor cycles and checks the
 * pressures, with no window and no real time passing. A case sets up its settings first, builds an
 * AirSystem from them, opens or closes valves and then calls step, which moves the model on by the
 * seconds given. The four valve flags are front fill, front vent, rear fill and rear vent. State
 * lives in a local AirSystem, so no case depends on another.
 */
#include "StrictWarnings.h"
#include "sim/AirSystem.h"

#include <QTest>

#include <cmath>

class tst_AirSystem : public QObject
{
    Q_OBJECT

    static constexpr float kStep = 0.05f;

private slots:
    // Qt Test calls this before each test function and each data row, so the setting is renewed
    // every time.
    void init() { failOnAnyWarning(); }

    void tankNeverBelowAnAxleItFills_data()
    {
        // Column names and types must match the QFETCH calls of the function without the _data
        // suffix.
        QTest::addColumn<bool>("front");
        QTest::addColumn<bool>("rear");
        QTest::addColumn<float>("compressorRate");
        QTest::newRow("front, no compressor") << true << false << 0.0f;
        QTest::newRow("rear, no compressor") << false << true << 0.0f;
        QTest::newRow("both, no compressor") << true << true << 0.0f;
        QTest::newRow("both, compressor") << true << true << 3.0f;
    }
    void tankNeverBelowAnAxleItFills()
    {
        QFETCH(bool, front);
        QFETCH(bool, rear);
        QFETCH(float, compressorRate);
        SimulatorSettings settings;
        settings.compressorPsiPerSecond = compressorRate;
        AirSystem air(settings);
        air.setValves({front, false, rear, false});
        float tankBefore = air.pressure(AirSystem::kTank);
        // 2400 steps of 0.05 s, two minutes of simulated time.
        for (int i = 0; i < 20 * 120; ++i) {
            air.step(kStep);
            const float tank = air.pressure(AirSystem::kTank);
            if (front)
                QVERIFY(tank >= air.pressure(AirSystem::kFront));
            if (rear)
                QVERIFY(tank >= air.pressure(AirSystem::kRear));
            // Without a compressor nothing adds air to the tank, so it may only fall or hold from
            // one step to the next.
            if (compressorRate == 0)
                QVERIFY(tank <= tankBefore);
            tankBefore = tank;
        }
        // Long enough to have equalised.
        const float tank = air.pressure(AirSystem::kTank);
        if (front)
            QVERIFY(tank - air.pressure(AirSystem::kFront) < 1.0f);
        if (rear)
            QVERIFY(tank - air.pressure(AirSystem::kRear) < 1.0f);
    }

    void fillingCostsTheTankWhatTheAxleGains()
    {
        AirSystem air(SimulatorSettings{});
        const float front = air.pressure(AirSystem::kFront);
        const float tank = air.pressure(AirSystem::kTank);
        air.setValves({true, false, false, false});
        air.step(1.0f);
        const float gain = air.pressure(AirSystem::kFront) - front;
        QVERIFY(gain > 0);
        // The balance has no compressor term, so it holds only while the compressor is off during
        // this second.
        QVERIFY(qAbs((tank - air.pressure(AirSystem::kTank)) - gain * AirSystem::kAxleToTankVolume) < 1e-3f);
    }

    void fullAxleLevelsWithALowerTank()
    {
        SimulatorSettings settings;
        settings.frontPsi = 140;
        settings.tankPsi = 120;
        // Keeps the compressor off: the tank starts at 120 and levels somewhere between 120 and
        // 140, above this cut-in.
        settings.compressorCutInPsi = 100;
        AirSystem air(settings);
        // With the valves shut, the higher axle pressure must not leak back into the tank.
        air.step(1.0f);
        QCOMPARE(air.pressure(AirSystem::kFront), 140.0f);
        air.setValves({true, false, false, false});
        air.step(kStep);
        QCOMPARE(air.pressure(AirSystem::kFront), air.pressure(AirSystem::kTank));
        // The common pressure is the mean weighted by volume. With a volume ratio of 0.25, for
        // example, it would be (120 + 35) / 1.25 = 124 psi.
        QCOMPARE(air.pressure(AirSystem::kTank),
                 (120.0f + 140.0f * AirSystem::kAxleToTankVolume) / (1.0f + AirSystem::kAxleToTankVolume));
    }

    void ventingStopsAtZero()
    {
        AirSystem air(SimulatorSettings{});
        const float tank = air.pressure(AirSystem::kTank);
        air.setValves({false, true, false, true});
        // Ten simulated minutes, enough for both axles to run down to almost nothing without going
        // below zero.
        for (int i = 0; i < 20 * 600; ++i)
            air.step(kStep);
        QVERIFY(air.pressure(AirSystem::kFront) >= 0 && air.pressure(AirSystem::kFront) < 0.01f);
        QVERIFY(air.pressure(AirSystem::kRear) >= 0 && air.pressure(AirSystem::kRear) < 0.01f);
        QCOMPARE(air.pressure(AirSystem::kTank), tank);
    }

    void leakIsOffByDefault()
    {
        AirSystem air(SimulatorSettings{});
        for (int i = 0; i < 3600; ++i)
            air.step(1.0f);
        QCOMPARE(air.pressure(AirSystem::kFront), SimulatorSettings{}.frontPsi);
        QCOMPARE(air.pressure(AirSystem::kRear), SimulatorSettings{}.rearPsi);
    }

    void leakLosesItsRatePerHour_data()
    {
        QTest::addColumn<int>("sensor");
        QTest::newRow("front") << AirSystem::kFront;
        QTest::newRow("rear") << AirSystem::kRear;
    }
    void leakLosesItsRatePerHour()
    {
        QFETCH(int, sensor);
        SimulatorSettings settings;
        settings.leakPsiPerHour[sensor] = 6.0f;
        AirSystem air(settings);
        // The sum of both axle indices minus the tested one gives the other axle, which must not
        // lose air.
        const float other = air.pressure(AirSystem::kFront + AirSystem::kRear - sensor);
        const float before = air.pressure(sensor);
        // Half an hour in the simulator's physics steps.
        for (int i = 0; i < 36000; ++i)
            air.step(0.05f);
        // 1800 s at 6 psi an hour is 3 psi. One step takes only about 0.00008 psi, so this also
        // shows that such small losses add up instead of being rounded away.
        QVERIFY(std::abs(before - air.pressure(sensor) - 3.0f) < 0.011f);
        QCOMPARE(air.pressure(AirSystem::kFront + AirSystem::kRear - sensor), other);
    }

    void leakingTankIsRefilled()
    {
        SimulatorSettings settings;
        // Half a psi above cut-in, so the leak of one psi a second crosses it within the first
        // step.
        settings.tankPsi = settings.compressorCutInPsi + 0.5f;
        settings.leakPsiPerHour[AirSystem::kTank] = 3600.0f; // a psi a second
        AirSystem air(settings);
        for (int i = 0; i < 5; ++i)
            air.step(1.0f);
        QVERIFY(air.compressorRunning());
        // Passes only if the compressor adds air faster than the leak takes it.
        QVERIFY(air.pressure(AirSystem::kTank) > settings.compressorCutInPsi);
    }

    void compressorBetweenCutInAndCutOut()
    {
        SimulatorSettings settings;
        settings.tankPsi = 130;
        settings.frontPsi = 0;
        AirSystem air(settings);
        QVERIFY(!air.compressorRunning());
        // Filling an empty bag draws the tank down; the compressor waits for cut-in.
        air.setValves({true, false, false, false});
        // Ends only when the compressor starts, so the empty bag must be able to draw the tank
        // from 130 down to cut-in.
        while (!air.compressorRunning()) {
            const float tank = air.pressure(AirSystem::kTank);
            QVERIFY(tank > settings.compressorCutInPsi);
            air.step(kStep);
        }
        // Together with the check in the loop this pins the start to cut-in, with half a psi of
        // room for the step in which it happens.
        QVERIFY(air.pressure(AirSystem::kTank) <= settings.compressorCutInPsi + 0.5f);
        // Once running it runs up to cut-out, then stays off.
        air.setValves({});
        int steps = 0;
        while (air.compressorRunning()) {
            air.step(kStep);
            QVERIFY(air.pressure(AirSystem::kTank) <= settings.compressorCutOutPsi);
            // Limits the refill to one simulated minute, so a compressor that never stops fails
            // instead of looping forever.
            QVERIFY(++steps < 20 * 60);
        }
        // The last step must end on cut-out itself, not past it by part of a step's gain.
        QCOMPARE(air.pressure(AirSystem::kTank), settings.compressorCutOutPsi);
        for (int i = 0; i < 20 * 60; ++i)
            air.step(kStep);
        QVERIFY(!air.compressorRunning());
        QCOMPARE(air.pressure(AirSystem::kTank), settings.compressorCutOutPsi);
    }

    void compressorRunsAtPowerOnWhenTankIsLow()
    {
        SimulatorSettings settings;
        settings.tankPsi = 90;
        AirSystem air(settings);
        // True before any step, so the constructor already decides this from the tank pressure.
        QVERIFY(air.compressorRunning());
        air.step(1.0f);
        QCOMPARE(air.pressure(AirSystem::kTank), 90.0f + settings.compressorPsiPerSecond);
    }

    void sensorsFollowTheirTrueCurve_data()
    {
        QTest::addColumn<int>("sensor");
        QTest::newRow("front") << AirSystem::kFront;
        QTest::newRow("tank") << AirSystem::kTank;
        QTest::newRow("rear") << AirSystem::kRear;
    }
    void sensorsFollowTheirTrueCurve()
    {
        QFETCH(int, sensor);
        const SimulatorSettings settings;
        const AirSystem air(settings);
        const SensorCal curve = settings.sensorCurves.at(sensor);
        // Pressure divided by psi per volt, on top of the voltage at zero. A curve of 0.5 V and 50
        // psi per volt would read 2.5 V at 100 psi.
        QCOMPARE(air.voltage(sensor), curve.zeroV + air.pressure(sensor) / curve.psiPerV);
    }
};

// The guiless main creates no GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(tst_AirSystem)
#include "tst_AirSystem.moc"
