/*
 * Builds a set of simulated controllers, plus a speaker, on a SimulatedCentral and wires each
 * controller's radio side to its simulator. Bytes heard by a peripheral are split into commands
 * for the simulator, and lines the simulator emits go back as notifications. The simulator also
 * follows the peripheral's session, open or closed. Each simulator works on a store made by the
 * factory passed to the constructor, so the store has to exist first.
 */
#include "SimulatedControllerFleet.h"

#include "FileControllerNvStore.h"
#include "MemoryControllerNvStore.h"

SimulatedControllerFleet::StoreFactory SimulatedControllerFleet::memoryStores()
{
    return [](const QString &) { return std::make_unique<MemoryControllerNvStore>(); };
}

SimulatedControllerFleet::StoreFactory SimulatedControllerFleet::fileStores(const QString &folder)
{
    return [folder](const QString &unit) {
        return std::make_unique<FileControllerNvStore>(folder, QStringLiteral("sim-controller-%1.json").arg(unit));
    };
}

SimulatedControllerFleet::SimulatedControllerFleet(SimulatedCentral &central, Scheduler &scheduler,
                                                   const StoreFactory &stores, const SimulatorSettings &settings,
                                                   QObject *parent)
    : QObject(parent)
{
    for (int i = 0; i < kControllerCount; ++i) {
        // Pads to two digits, so i = 0 gives "01"; the same text ends the advertised name and
        // selects the store.
        const QString unit = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        auto c = std::make_unique<Controller>();
        c->peripheral = central.addPeripheral(kControllerIds[i], kNamePrefix + unit, kControllerRssi[i]);
        c->store = stores(unit);
        c->simulator = std::make_unique<ControllerSimulator>(scheduler, *c->store, settings);
        bridge(*c);
        m_controllers.push_back(std::move(c));
    }
    // The empty list replaces the default UART service, so the speaker advertises no service.
    m_speaker = central.addPeripheral(kSpeakerId, kSpeakerName, kSpeakerRssi, {});
}

// The simulators go before their stores.
SimulatedControllerFleet::~SimulatedControllerFleet() = default;

void SimulatedControllerFleet::bridge(Controller &controller)
{
    SimulatedPeripheral *peripheral = controller.peripheral;
    ControllerSimulator *simulator = controller.simulator.get();
    // The simulator is the context object, so the connection ends with it and the captured pointer
    // is not used afterwards.
    connect(peripheral, &SimulatedPeripheral::written, simulator, [simulator](const QByteArray &bytes, BleWriteType) {
        for (const QString &command : ControllerSimulator::commandsInWrite(bytes))
            simulator->receive(command);
    });
    connect(peripheral, &SimulatedPeripheral::sessionChanged, simulator, &ControllerSimulator::setSessionOpen);
    connect(simulator, &ControllerSimulator::lineOut, peripheral,
            [peripheral](const QString &line) { peripheral->notify(ControllerSimulator::notificationValue(line)); });
}
