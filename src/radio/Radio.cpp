/*
 * Builds either the Bluetooth central or a simulated one with its fleet. open() gathers the facts,
 * choose() applies the rule and the constructor creates the objects.
 */
#include "Radio.h"

#include "platform/BlueZCentral.h"
#include "platform/SimulatedCentral.h"
#include "sim/SimulatedControllerFleet.h"

Radio::Kind Radio::choose(bool simulatorRequested, bool adapterPresent)
{
    return simulatorRequested || !adapterPresent ? Kind::simulated : Kind::bluetooth;
}

std::unique_ptr<Radio> Radio::open(bool simulatorRequested, Scheduler &scheduler, const QString &simulatorMemory,
                                   const SimulatorSettings &simulator)
{
    // With the simulator requested, choose() gets false for the adapter, which cannot change its
    // answer.
    const Kind kind = choose(simulatorRequested, !simulatorRequested && BlueZCentral::adapterPresent());
    return std::make_unique<Radio>(kind, scheduler, simulatorMemory, simulator);
}

Radio::Radio(Kind kind, Scheduler &scheduler, const QString &simulatorMemory, const SimulatorSettings &simulator)
    : m_kind(kind)
{
    if (kind == Kind::bluetooth) {
        m_central = std::make_unique<BlueZCentral>();
        return;
    }
    auto central = std::make_unique<SimulatedCentral>(scheduler);
    m_fleet = std::make_unique<SimulatedControllerFleet>(*central, scheduler,
                                                         SimulatedControllerFleet::fileStores(simulatorMemory),
                                                         simulator);
    // Moving the pointer leaves the central at the same address, so the reference given to the
    // fleet stays valid.
    m_central = std::move(central);
}

Radio::~Radio() = default;
