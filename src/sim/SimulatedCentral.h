#pragma once

#include "SimulatedPeripheral.h"
#include "platform/BleCentral.h"
#include "platform/Scheduler.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <chrono>

/// The time each step of a simulated radio takes on the air.
struct SimulatedLatencies
{
    /// Connect request to connected.
    std::chrono::milliseconds connect{0};
    /// Discovery request to the service known.
    std::chrono::milliseconds serviceDiscovery{0};
    /// A write (or a descriptor write) to the peripheral hearing it.
    std::chrono::milliseconds write{0};
    /// A notification (or an answer) to the central hearing it.
    std::chrono::milliseconds notification{0};
};

/// An in-process BLE central hosting simulated peripherals, for tests and
/// for running the app without a radio. Every signal is delivered through
/// the scheduler, never from inside the call that caused it, and takes the
/// time a real radio takes: a connection, service discovery and each trip
/// over the air wait the latencies below. Writes reach the peripheral and
/// notifications reach the central in the order they were sent, one queue
/// per direction; what is still in the air when a connection ends is lost.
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

    using Latencies = SimulatedLatencies;
    /// As a real radio with BlueZ takes them. Connect: the controller
    /// advertises every 100 ms and the connection's first events follow.
    /// Discovery: bluetoothd 5.66 in the guest publishes the GATT objects
    /// about 0.35 s after Connected. Each way over the air: one LE connection
    /// interval, BlueZ's default shortest (24 x 1.25 ms = 30 ms).
    static constexpr Latencies kRadioLatencies{std::chrono::milliseconds(100), std::chrono::milliseconds(350),
                                               std::chrono::milliseconds(30), std::chrono::milliseconds(30)};
    /// Every answer on the next turn: for tests of a link's rules that have
    /// not learnt the radio's time yet.
    static constexpr Latencies kNoLatencies{};

    explicit SimulatedCentral(Scheduler &scheduler, QObject *parent = nullptr)
        : SimulatedCentral(scheduler, kRadioLatencies, parent)
    {}
    SimulatedCentral(Scheduler &scheduler, const Latencies &latencies, QObject *parent = nullptr);
    const Latencies &latencies() const { return m_latencies; }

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

    /// Deliveries in the air one way: each runs \a latency after it was sent,
    /// never before one sent earlier.
    struct AirQueue
    {
        struct Item
        {
            qint64 due = 0;
            std::function<void()> delivery;
        };
        QList<Item> items;
    };
    /// Sends \a delivery over the air for \a p's present connection.
    void sendOverAir(AirQueue &queue, std::chrono::milliseconds latency, SimulatedPeripheral *p,
                     std::function<void()> delivery);
    void pumpAir(AirQueue &queue);
    void hearWrite(SimulatedPeripheral *p, const QBluetoothUuid &characteristic, const QByteArray &value,
                   BleWriteType type);

    void advertiseNow(SimulatedPeripheral *p);
    void attemptConnection(SimulatedPeripheral *p);
    /// The search for a gone peripheral: fails the attempt unless it ends first.
    void failWhenNotFound(SimulatedPeripheral *p);
    void reportDisconnected(const QString &peripheralId, const QString &error);
    void reportNotificationsStopped(SimulatedPeripheral *p);
    void reportValue(SimulatedPeripheral *p, const QBluetoothUuid &characteristic,
                     const std::optional<QByteArray> &value, const QString &error);

    Scheduler &m_scheduler;
    Latencies m_latencies;
    CentralState m_state = CentralState::poweredOn;
    QList<SimulatedPeripheral *> m_peripherals;
    QSet<QString> m_known;

    bool m_scanning = false;
    quint64 m_scanGeneration = 0;
    QList<QBluetoothUuid> m_scanFilter;
    bool m_allowDuplicates = false;
    QSet<QString> m_reportedThisScan;

    AirQueue m_toPeripheral;
    AirQueue m_toCentral;
};
