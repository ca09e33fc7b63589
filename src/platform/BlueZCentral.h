#pragma once

#include "BleCentral.h"
#include "BlueZObjects.h"
#include "Scheduler.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <functional>
#include <memory>

class BlueZConnection;
class QBluetoothDeviceDiscoveryAgent;
class QDBusMessage;
class QDBusServiceWatcher;

/// The BLE central over QtBluetooth on Linux (BlueZ over the system D-Bus).
///
/// It works through one adapter at a time. A named one is the only one used,
/// waited for while it is absent or off. Otherwise the one in use is kept while
/// it is powered; when it goes off or away, the first powered one in BlueZ's
/// numbering is taken, ending what ran on the old one as a switch-off does.
/// With none powered, the central is off on the first one BlueZ lists.
///
/// Peripheral identifiers hold the BlueZ device address in the UUID's last
/// group ("00000000-0000-0000-0000-AABBCCDDEEFF"), so they are the same on
/// every run and map back to the address without a table.
class BlueZCentral final : public BleCentral
{
    Q_OBJECT

public:
    /// Pause before a connection attempt BlueZ gave up is made again.
    static constexpr std::chrono::milliseconds kConnectRetryInterval{1000};
    /// How long a device BlueZ connected may take to resolve its services
    /// before the attempt fails; a device out of range is waited for without limit.
    static constexpr std::chrono::milliseconds kServicesResolveTimeout{15000};
    /// How long a connection attempt searches for a device BlueZ forgot (it
    /// drops one only a scan found 30 s after the scan) before it fails.
    static constexpr std::chrono::milliseconds kFindTimeout{10000};

    /// Runs its timers on Qt timers; uses only the adapter \a adapterName
    /// ("hci1") when one is named.
    explicit BlueZCentral(const QString &adapterName = {}, QObject *parent = nullptr);
    /// Runs its timers on \a scheduler, which must outlive the central.
    explicit BlueZCentral(Scheduler &scheduler, const QString &adapterName = {}, QObject *parent = nullptr);
    ~BlueZCentral() override;

    /// True when a BlueZ daemon with at least one adapter is on the system bus.
    static bool adapterPresent();
    /// Whether \a name is the form BlueZ names adapters by ("hci" and a number).
    static bool isAdapterName(const QString &name);
    /// The adapter to use among \a adapters (in BlueZ's numbering): see the
    /// class comment. \a wanted: the named one, or empty; \a inUse: the name
    /// of the one in use, or empty.
    static std::optional<BlueZObjects::Adapter> chooseAdapter(const QList<BlueZObjects::Adapter> &adapters,
                                                              const QString &wanted, const QString &inUse);

    static QString identifierForAddress(const QBluetoothAddress &address);
    /// The address held by \a identifier; null for identifiers this central did not make.
    static QBluetoothAddress addressForIdentifier(const QString &identifier);

    CentralState state() const override { return m_state; }
    QString adapterName() const override { return m_adapter ? m_adapter->name : QString(); }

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

private slots:
    void onInterfacesAdded(const QDBusMessage &message);
    void onInterfacesRemoved(const QDBusMessage &message);
    void onPropertiesChanged(const QDBusMessage &message);

private:
    struct Peripheral
    {
        QBluetoothDeviceInfo info;
        QPointer<BlueZConnection> connection;
        // connectPeripheral() was called and neither succeeded, failed for good nor was cancelled.
        bool attemptWanted = false;
        // connectPeripheral() came while the last connection was still closing.
        bool reopenWhenClosed = false;
        // The name it was found by, and the one BlueZ read from it once
        // connected (its GAP name), which BlueZ keeps until it hears the
        // advertised one again.
        std::optional<QString> foundName;
        std::optional<QString> connectedName;
    };

    /// \a advertised as the name \a p is reported by: not the one learned by connecting.
    static std::optional<QString> reportedName(Peripheral &p, const std::optional<QString> &advertised);

    void start();
    void post(std::function<void()> task);
    void scheduleAdapterRefresh();
    void refreshAdapter();
    /// Off as a switched-off radio is: discovery, searches and attempts end.
    void setPoweredOff();
    void updateState();
    /// \a deviceProperties belong to a device of the adapter in use.
    bool onAdapterInUse(const QVariantMap &deviceProperties) const;
    void rebuildAgent();
    void report(const QVariantMap &deviceProperties);
    BlueZConnection *connection(const QString &peripheralId) const;
    void openConnection(const QString &peripheralId);
    /// BlueZ lists the device but has no signal of it now.
    bool listedOutOfRange(const QBluetoothAddress &address) const;
    /// A short discovery for a device BlueZ no longer lists; the attempt
    /// goes on once it is seen.
    void find(const QString &peripheralId);
    void stopFinding(const QString &peripheralId);
    void updateDiscovery();

    std::unique_ptr<Scheduler> m_ownScheduler;
    Scheduler &m_scheduler;
    CentralState m_state = CentralState::unknown;
    QString m_wantedAdapter;
    std::optional<BlueZObjects::Adapter> m_adapter;
    QBluetoothAddress m_adapterAddress;
    QBluetoothDeviceDiscoveryAgent *m_agent = nullptr;
    QDBusServiceWatcher *m_serviceWatcher = nullptr;
    bool m_adapterRefreshQueued = false;

    // The caller's scan is on (discovery may also run to find devices).
    bool m_scanWanted = false;
    // Devices searched for, with the end of their search.
    QHash<QString, TaskHandle> m_finding;
    QList<QBluetoothUuid> m_scanServices;
    bool m_scanAllowDuplicates = false;
    QSet<QString> m_reportedThisScan;
    // Device1 properties by object path, as BlueZ last reported them.
    QHash<QString, QVariantMap> m_deviceProperties;

    QHash<QString, Peripheral> m_peripherals;
};
