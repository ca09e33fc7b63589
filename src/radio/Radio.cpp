/*
 * Decides between the Bluetooth adapter and the simulated controllers, then builds the chosen
 * central. open() gathers the facts, choose() applies the rule without touching the system, and
 * the constructor creates the objects.
 */
#include "Radio.h"

#include "platform/BlueZCentral.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedControllerFleet.h"

Radio::Kind Radio::choose(bool simulatorRequested, bool adapterPresent, bool adapterNamed)
{
    if (simulatorRequested)
        return Kind::simulated;
    return adapterPresent || adapterNamed ? Kind::bluetooth : Kind::simulated;
}

std::unique_ptr<Radio> Radio::open(bool simulatorRequested, Scheduler &scheduler, const QString &simulatorMemory,
                                   const SimulatorSettings &simulator, const QString &adapterName)
{
    // Guards the adapter query through the && below. With a named adapter choose() gets false for
    // presence, yet still picks Bluetooth because of the name.
    const bool ask = !simulatorRequested && adapterName.isEmpty();
    const Kind kind = choose(simulatorRequested, ask && BlueZCentral::adapterPresent(), !adapterName.isEmpty());
    return std::make_unique<Radio>(kind, scheduler, simulatorMemory, simulator, adapterName);
}

Radio::Radio(Kind kind, Scheduler &scheduler, const QString &simulatorMemory, const SimulatorSettings &simulator,
             const QString &adapterName)
    : m_kind(kind)
{
    if (kind == Kind::bluetooth) {
        m_central = std::make_unique<BlueZCentral>(adapterName);
        return;
    }
    auto central = std::make_unique<SimulatedCentral>(scheduler);
    // The fleet needs the concrete central, so it is built before ownership moves to the base
    // pointer. The move leaves the object where it is, and the fleet's reference stays valid.
    m_fleet = std::make_unique<SimulatedControllerFleet>(*central, scheduler,
                                                         SimulatedControllerFleet::fileStores(simulatorMemory),
                                                         simulator);
    m_central = std::move(central);
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
Radio::~Radio() = default;
