#pragma once

#include "sim/SimulatorSettings.h"

#include <QString>

#include <memory>

class BleCentral;
class Scheduler;
class SimulatedControllerFleet;

/// The radio a program talks through: the machine's Bluetooth adapter, or the
/// built-in simulated controllers with their memory in a folder. The app and
/// the console tool both choose it here, by the same rule.
class Radio
{
public:
    enum class Kind { simulated, bluetooth };

    /// The simulated controllers when asked for, or when the machine has no
    /// Bluetooth adapter and none is named; else the adapter (a named one is
    /// waited for).
    static Kind choose(bool simulatorRequested, bool adapterPresent, bool adapterNamed = false);

    /// The radio by choose(); the system is asked for an adapter only when
    /// the simulator is not requested. \a scheduler must outlive the radio.
    /// \a adapterName ("hci1"): the only adapter used; empty: BlueZ's default.
    static std::unique_ptr<Radio> open(bool simulatorRequested, Scheduler &scheduler, const QString &simulatorMemory,
                                       const SimulatorSettings &simulator = {}, const QString &adapterName = {});

    /// The radio of \a kind; the simulated controllers keep their memory in
    /// files in \a simulatorMemory and are set up by \a simulator; the
    /// adapter is \a adapterName, or BlueZ's default when empty.
    Radio(Kind kind, Scheduler &scheduler, const QString &simulatorMemory, const SimulatorSettings &simulator = {},
          const QString &adapterName = {});
    ~Radio();

    Radio(const Radio &) = delete;
    Radio &operator=(const Radio &) = delete;

    Kind kind() const { return m_kind; }
    BleCentral &central() const { return *m_central; }
    /// The simulated controllers, null on the adapter.
    SimulatedControllerFleet *fleet() const { return m_fleet.get(); }

private:
    Kind m_kind;
    std::unique_ptr<BleCentral> m_central;
    // Destroyed before the central that hosts its peripherals.
    std::unique_ptr<SimulatedControllerFleet> m_fleet;
};
