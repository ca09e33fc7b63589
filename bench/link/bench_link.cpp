// Decoding of controller notifications, from the raw value the central
// reports to the link's published state.

#include "link/BleManager.h"
#include "platform/SimulatedCentral.h"
#include "platform/VirtualClock.h"

#include <benchmark/benchmark.h>

namespace {

struct LoggedInLink
{
    VirtualClock clock;
    SimulatedCentral central{clock};
    BleManager link{central, clock};
    SimulatedPeripheral *controller = central.addPeripheral(QUuid(QStringLiteral("{2F0C7B1E-55AA-4D0E-9C3B-00000000BE4C}")),
                                                            QStringLiteral("Zarvek Air Ride B"), -50,
                                                            {SimulatedCentral::kServiceUuid}, true);

    LoggedInLink()
    {
        link.connect(controller->id(), QStringLiteral("4962"));
        clock.runDue();
        clock.advance(BleManager::kLoginDelay.count());
        controller->notify("AUTH_OK");
        clock.runDue();
    }
};

void decode(benchmark::State &state, const QByteArray &line)
{
    LoggedInLink rig;
    const QString id = rig.controller->id();
    const std::optional<QByteArray> value = line;
    const QString noError;
    for (auto _ : state)
        emit rig.central.valueUpdated(id, SimulatedCentral::kTxUuid, value, noError);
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
