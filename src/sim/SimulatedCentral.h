#pragma once

#include "SimulatedPeripheral.h"
#include "platform/BleCentral.h"
#include "platform/Scheduler.h"

#include <QHash>
#include <QList>
#include <QSet>

/// An in-process BLE central hosting simulated peripherals, for tests and
/// for running the app without a radio. Every signal is delivered through
/// the scheduler with zero delay, never from inside the call that caused it.
///
/// Like a phone's stack, it reports no disconnection when the radio leaves
/// the powered-on state: connections simply end.
class SimulatedCentral : public BleCentral
{
    Q_OBJECT

public:
    // The UART service layout the peripherals offer.
    static inline const QBluetoothUuid kServiceUuid{QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E")};
    static inline const QBluetoothUuid kRxUuid{QStringLiteral("6E400002-B5A3-F393-E0A9-E50E24DCCA9E")};
    static inline const QBluetoothUuid kTxUuid{QStringLiteral("6E400003-B5A3-F393-E0A9-E50E24DCCA9E")};

    /// How long a connection attempt searches for a gone peripheral before
    /// it fails, as the system's search for a device it forgot.
    static constexpr std::chrono::milliseconds kFindTimeout{10000};

    explicit SimulatedCentral(Scheduler &scheduler, QObject *parent = nullptr);

    /// Adds a peripheral in range (a running scan reports it at once); an
    /// existing one with the same identifier is replaced.
    SimulatedPeripheral *addPeripheral(const QUuid &id, const QString &name, int rssi,
                                       const QList<QBluetoothUuid> &advertisedServices = {kServiceUuid},
                                       bool knownToSystem = false);
    /// The peripheral with that identifier (either form), or null.
    SimulatedPeripheral *peripheral(const QUuid &id) const;
    SimulatedPeripheral *peripheral(const QString &id) const;
    QList<SimulatedPeripheral *> peripherals() const { return m_peripherals; }
    /// Removes the peripheral; a connection to it is reported lost.
    void removePeripheral(const QUuid &id);

    void setState(CentralState state);
    bool isScanning() const { return m_scanning; }
    QList<QBluetoothUuid> scanFilter() const { return m_scanFilter; }
    bool scanAllowsDuplicates() const { return m_allowDuplicates; }
    /// One more advertisement of the peripheral now, if a scan would report it.
    void advertise(const QUuid &id);

    // BleCentral
    CentralState state() const override { return m_state; }
    void scanForPeripherals(const QList<QBluetoothUuid> &services, bool allowDuplicates) override;
    void stopScan() override;
    QStringList retrievePeripherals(const QList<QUuid> &identifiers) override;
    std::optional<QString> peripheralName(const QString &peripheralId) const override;
    void connectPeripheral(const QString &peripheralId) override;
    void cancelPeripheralConnection(const QString &peripheralId) override;
    void discoverServices(const QString &peripheralId, const QList<QBluetoothUuid> &serviceUuids) override;
    std::optional<QList<QBluetoothUuid>> services(const QString &peripheralId) const override;
    void discoverCharacteristics(const QString &peripheralId, const QBluetoothUuid &service,
                                 const QList<QBluetoothUuid> &characteristicUuids) override;
    std::optional<QList<BleCharacteristic>> characteristics(const QString &peripheralId,
                                                            const QBluetoothUuid &service) const override;
    void setNotifyValue(const QString &peripheralId, const QBluetoothUuid &service,
                        const QBluetoothUuid &characteristic, bool enabled) override;
    void writeValue(const QString &peripheralId, const QBluetoothUuid &service, const QBluetoothUuid &characteristic,
                    const QByteArray &value, BleWriteType type) override;

private:
    friend class SimulatedPeripheral;

    static QString idText(const QUuid &id);

    /// A peripheral the central may act on: reported by a scan or retrieved.
    SimulatedPeripheral *knownPeripheral(const QString &peripheralId) const;
    /// Runs \a delivery on the next scheduler turn unless \a p is gone or its
    /// connection changed meanwhile.
    void deliverForConnection(SimulatedPeripheral *p, std::function<void()> delivery);
    void deliver(std::function<void()> delivery);

    void advertiseNow(SimulatedPeripheral *p);
    void attemptConnection(SimulatedPeripheral *p);
    /// The search for a gone peripheral: fails the attempt unless it ends first.
    void failWhenNotFound(SimulatedPeripheral *p);
    void reportDisconnected(const QString &peripheralId, const QString &error);
    void reportNotificationsStopped(SimulatedPeripheral *p);
    void reportValue(SimulatedPeripheral *p, const QBluetoothUuid &characteristic,
                     const std::optional<QByteArray> &value, const QString &error);

    Scheduler &m_scheduler;
    CentralState m_state = CentralState::poweredOn;
    QList<SimulatedPeripheral *> m_peripherals;
    QSet<QString> m_known;

    bool m_scanning = false;
    quint64 m_scanGeneration = 0;
    QList<QBluetoothUuid> m_scanFilter;
    bool m_allowDuplicates = false;
    QSet<QString> m_reportedThisScan;
};
