#pragma once

#include "ControllerNvStore.h"
#include "ControllerSimulator.h"
#include "SimulatedCentral.h"
#include "SimulatorSettings.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

/// Simulated controllers in range of a SimulatedCentral: "Zarvek Air Ride 01"
/// and "Zarvek Air Ride 02" with stable identifiers and different signal
/// strengths, and one peripheral that is no controller (a speaker). Each
/// controller's simulator hears the commands written to its RX (a write may
/// carry several lines) and notifies each line it sends on TX, one line per
/// notification.
class SimulatedControllerFleet : public QObject
{
    Q_OBJECT

public:
    /// Makes the non-volatile memory of the controller with that unit name ("01", "02").
    using StoreFactory = std::function<std::unique_ptr<ControllerNvStore>(const QString &unit)>;

    static constexpr int kControllerCount = 2;
    static inline const QString kNamePrefix = QStringLiteral("Zarvek Air Ride ");
    static inline const QString kSpeakerName = QStringLiteral("Kitchen Speaker");
    static inline const QUuid kControllerIds[kControllerCount] = {
        QUuid(QStringLiteral("{3F2A1C00-0001-4B7E-9A10-5A1D00000001}")),
        QUuid(QStringLiteral("{3F2A1C00-0002-4B7E-9A10-5A1D00000002}")),
    };
    static inline const QUuid kSpeakerId{QStringLiteral("{0B5E0000-5EA4-4E00-8000-00000000000A}")};
    static constexpr int kControllerRssi[kControllerCount] = {-52, -71};
    static constexpr int kSpeakerRssi = -60;

    /// Memory that ends with the fleet (tests).
    static StoreFactory memoryStores();
    /// One JSON file per controller in \a folder (the programs' data folder).
    static StoreFactory fileStores(const QString &folder);

    /// Adds the peripherals to \a central, which must outlive the fleet, as
    /// must \a scheduler.
    SimulatedControllerFleet(SimulatedCentral &central, Scheduler &scheduler,
                             const StoreFactory &stores = memoryStores(), const SimulatorSettings &settings = {},
                             QObject *parent = nullptr);
    ~SimulatedControllerFleet() override;

    int controllerCount() const { return int(m_controllers.size()); }
    ControllerSimulator &controller(int index) const { return *m_controllers.at(index)->simulator; }
    SimulatedPeripheral &peripheral(int index) const { return *m_controllers.at(index)->peripheral; }
    ControllerNvStore &nvStore(int index) const { return *m_controllers.at(index)->store; }
    /// Identifier text as the central reports it.
    QString controllerId(int index) const { return peripheral(index).id(); }
    SimulatedPeripheral &speaker() const { return *m_speaker; }

private:
    struct Controller
    {
        QPointer<SimulatedPeripheral> peripheral;
        std::unique_ptr<ControllerNvStore> store;
        std::unique_ptr<ControllerSimulator> simulator;
    };

    void bridge(Controller &controller);

    std::vector<std::unique_ptr<Controller>> m_controllers;
    QPointer<SimulatedPeripheral> m_speaker;
};
