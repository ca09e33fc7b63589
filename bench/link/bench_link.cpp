// Decoding of controller notifications, from the raw value the central
// reports to the link's published state.

#include "app/LeakThreshold.h"
#include "app/PressureHistory.h"
#include "link/BleManager.h"
#include "platform/QSettingsKeyValueStore.h"
#include "platform/VirtualClock.h"
#include "sim/SimulatedCentral.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct LoggedInLink
{
    VirtualClock clock;
    SimulatedCentral central{clock};
    BleManager link{central, clock};
    SimulatedPeripheral *controller =
        central.addPeripheral(QUuid(QStringLiteral("{2F0C7B1E-55AA-4D0E-9C3B-00000000BE4C}")),
                              QStringLiteral("Zarvek Air Ride B"), -50, {SimulatedCentral::kServiceUuid}, true);

    LoggedInLink()
    {
        link.connect(controller->id(), QStringLiteral("4962"));
        clock.runDue();
        clock.advance(BleManager::kLoginDelay.count());
        controller->notify("AUTH_OK");
        clock.runDue();
    }
};

// The controller streams four pressure lines a second: the log's clock moves
// a quarter second a line, so it finishes a sample every fourth line and
// writes it out at once, into a temporary folder.
constexpr qint64 kLineIntervalMs = 250;

void decode(benchmark::State &state, const QByteArray &line, bool recorded = false)
{
    LoggedInLink rig;
    VirtualClock logClock;
    QTemporaryDir logs;
    QSettingsKeyValueStore settings(logs.filePath(QStringLiteral("settings.ini")));
    LeakThreshold threshold(settings);
    // The wall clock moves with the log's: a clock left behind would make
    // every sample look stamped ahead of it, and none would be written.
    PressureHistory history(
        logClock, logs.path(), [&logClock] { return 1'700'000'000 + logClock.elapsedMs() / 1000; }, threshold);
    if (recorded) {
        history.setController(rig.controller->id());
        QObject::connect(&rig.link, &BleManager::pressuresChanged, &history, [&] {
            const QList<float> p = rig.link.pressures();
            history.record({p[0], p[1], p[2]}, 0, false);
        });
    }
    const QString id = rig.controller->id();
    const std::optional<QByteArray> value = line;
    const QString noError;
    for (auto _ : state) {
        emit rig.central.valueUpdated(id, SimulatedCentral::kTxUuid, value, noError);
        logClock.advance(kLineIntervalMs);
    }
    if (rig.link.connectionState() != BleConnectionState::authenticated)
        state.SkipWithError("link left the logged-in state");
    benchmark::DoNotOptimize(rig.link.pressures());
    state.SetItemsProcessed(state.iterations());
}

void BM_PressureLine(benchmark::State &state)
{
    decode(state, QByteArrayLiteral("P:12.3,45.6,78.9\r\n"));
}
BENCHMARK(BM_PressureLine);

// The same with the pressure log recording every line (the view model does
// it one event-loop turn later, off the link's path; this puts it on it).
void BM_PressureLineRecorded(benchmark::State &state)
{
    decode(state, QByteArrayLiteral("P:12.3,45.6,78.9\r\n"), true);
}
BENCHMARK(BM_PressureLineRecorded);

void BM_RelayLine(benchmark::State &state)
{
    decode(state, QByteArrayLiteral("R:1010"));
}
BENCHMARK(BM_RelayLine);

void BM_CalibrationLine(benchmark::State &state)
{
    decode(state, QByteArrayLiteral("CAL:1:0.48,36.9"));
}
BENCHMARK(BM_CalibrationLine);

} // namespace

BENCHMARK_MAIN();
