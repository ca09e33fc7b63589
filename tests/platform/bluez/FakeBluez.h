#pragma once

#include "platform/Scheduler.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class ControllerSimulator;
class MemoryControllerNvStore;
class QtScheduler;

using FakeInterfaceMap = QMap<QString, QVariantMap>;
using FakeObjectMap = QMap<QDBusObjectPath, FakeInterfaceMap>;
Q_DECLARE_METATYPE(FakeObjectMap)

/// A stand-in bluetoothd on a private bus: two adapters, hci0 (present and
/// powered after reset()) and hci1 (absent after reset()), and LE devices in
/// the air around them offering the UART service beside the generic ones. Each
/// adapter has its own device objects, as bluetoothd keeps them: an
/// advertisement is heard by every adapter that is discovering. It answers the
/// parts of BlueZ's D-Bus API that QtBluetooth uses, in the order bluetoothd
/// 5.66 does: Connected=true is signalled, then Connect() answered, then the
/// GATT objects come; after connecting, Name and Alias become the peer's GAP
/// name; RSSI is invalidated when discovery stops, and a device only seen by a
/// scan is forgotten a while after that unless connected. Lives on its own
/// thread, since QtBluetooth makes blocking calls from the main thread. Every
/// method must be called on that thread. Where a method takes an adapter
/// name, none means hci0; where it asks, none means any adapter.
/// With FAKE_BLUEZ_TRACE set in the environment every call it gets is logged.
class FakeBluez : public QDBusVirtualObject
{
    Q_OBJECT

public:
    static inline const QString kAdapterPath = QStringLiteral("/org/bluez/hci0");
    static inline const QString kAdapterAddress = QStringLiteral("00:1A:7D:DA:71:13");
    static inline const QString kFirstAdapter = QStringLiteral("hci0");
    static inline const QString kSecondAdapter = QStringLiteral("hci1");
    static inline const QString kSecondAdapterAddress = QStringLiteral("00:1A:7D:DA:71:14");
    static inline const QString kServiceUuid = QStringLiteral("6e400001-b5a3-f393-e0a9-e50e24dcca9e");
    static inline const QString kRxUuid = QStringLiteral("6e400002-b5a3-f393-e0a9-e50e24dcca9e");
    static inline const QString kTxUuid = QStringLiteral("6e400003-b5a3-f393-e0a9-e50e24dcca9e");
    static inline const QString kGapUuid = QStringLiteral("00001800-0000-1000-8000-00805f9b34fb");
    static inline const QString kGattUuid = QStringLiteral("00001801-0000-1000-8000-00805f9b34fb");
    static inline const QString kDeviceInfoUuid = QStringLiteral("0000180a-0000-1000-8000-00805f9b34fb");
    /// The GAP name of a peer running bluetoothd, as the emulated controllers have it.
    static inline const QString kDefaultGapName = QStringLiteral("BlueZ 5.66");
    /// What an advertisement without a signal strength carries.
    static constexpr qint16 kRssiUnavailable = 127;
    /// bluetoothd's TemporaryTimeout.
    static constexpr int kDefaultTemporaryTimeoutMs = 30000;
    /// The ATT MTU the link settles on.
    static constexpr int kMtu = 517;

    struct Write
    {
        QString address;
        QByteArray value;
        QString type; // BlueZ's write option: "request" or "command"
        QString adapter;
    };

    /// A device in the air, whichever adapter hears it.
    struct Peer
    {
        QString gapName = kDefaultGapName;
        bool connectable = true;
        bool hasTx = true;
        // Fault switches.
        bool connectHangs = false;
        bool resolvesServices = true;
        int failWrites = 0;
        QStringList rxFlags{QStringLiteral("write-without-response"), QStringLiteral("write")};
        ControllerSimulator *controller = nullptr;
    };

    /// One adapter's object for a device.
    struct Device
    {
        QString adapter;
        QString address;
        QString name;
        QStringList uuids;
        std::optional<qint16> rssi;
        bool exported = false;
        // Known only from a scan: forgotten a while after discovery stops, unless connected.
        bool temporary = false;
        bool connected = false;
        bool servicesResolved = false;
        bool gattExported = false;
        bool txNotifying = false;
        QByteArray txValue;
    };

    struct Adapter
    {
        QString name;
        QString address;
        bool present = true;
        bool powered = true;
        bool discovering = false;
        QVariantMap discoveryFilter;
    };

    FakeBluez();
    ~FakeBluez() override;

    /// Connects to the bus at \a address and takes the name org.bluez.
    bool start(const QString &address);
    /// Back to one powered adapter (hci0, hci1 absent) with no devices, not
    /// discovering, no writes.
    void reset();

    // The world around the adapters.
    /// A device \a adapter remembers from before: listed, with no signal strength.
    void addKnownDevice(const QString &address, const QString &name, const QStringList &uuids,
                        const QString &adapter = {});
    /// An advertisement; heard by each adapter that is discovering. A device
    /// it did not know before becomes a temporary one there.
    void advertise(const QString &address, const QString &name, const QStringList &uuids,
                   qint16 rssi = kRssiUnavailable);
    /// The name the device's GAP service gives once connected.
    void setGapName(const QString &address, const QString &name);
    /// How long a temporary device stays after discovery stopped (or it disconnected).
    void setTemporaryTimeout(int ms) { m_temporaryTimeoutMs = ms; }
    void setPowered(bool powered, const QString &adapter = {});
    /// The adapter is plugged in (its object comes, powered as it was left) or out.
    void setAdapterPresent(bool present, const QString &adapter = {});
    /// Stops or restarts the daemon: gives up or takes again the name org.bluez.
    void setRunning(bool running);
    /// The device ends the link by itself (on every adapter).
    void dropConnection(const QString &address);
    void setConnectable(const QString &address, bool connectable);
    void setRxFlags(const QString &address, const QStringList &flags);
    void setHasTx(const QString &address, bool hasTx);
    /// Connect calls get no answer until the device is removed.
    void setConnectHangs(const QString &address, bool hangs);
    /// Connected devices never resolve their services (no GATT objects, no ServicesResolved).
    void setResolvesServices(const QString &address, bool resolves);
    /// Every adapter forgets the device: its objects leave the bus; a pending Connect fails.
    void removeDevice(const QString &address);
    /// Notifications on TX end without the client asking (Notifying goes false).
    void stopNotifications(const QString &address);
    /// The next \a n WriteValue calls on RX fail.
    void failNextWrites(const QString &address, int n);
    /// A simulated controller with \a pin answers the device's RX writes on TX.
    void attachController(const QString &address, const QString &pin);
    /// Sends \a value on TX, if notifications are on.
    void notify(const QString &address, const QByteArray &value);

    // What happened.
    bool isPowered(const QString &adapter = {}) const { return adapterNamed(adapter).powered; }
    bool isDiscovering(const QString &adapter = {}) const;
    QVariantMap discoveryFilter(const QString &adapter = {}) const { return adapterNamed(adapter).discoveryFilter; }
    QList<Write> writes() const { return m_writes; }
    /// Device1.Connect calls on a device not connected, since the last reset.
    int connectAttempts() const { return m_connectAttempts; }
    bool isConnected(const QString &address, const QString &adapter = {}) const;
    /// The device has an object on the bus.
    bool isListed(const QString &address, const QString &adapter = {}) const;
    bool isNotifying(const QString &address) const;
    /// The device's Name as the bus has it (on the first adapter that lists it).
    QString deviceName(const QString &address) const;
    ControllerSimulator *controller(const QString &address) const;

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    static QString adapterPath(const QString &adapter) { return QStringLiteral("/org/bluez/") + adapter; }
    static QString devicePath(const QString &adapter, const QString &address);
    static QString servicePath(const Device &d)
    {
        return devicePath(d.adapter, d.address) + QStringLiteral("/service000a");
    }
    static QString rxPath(const Device &d) { return servicePath(d) + QStringLiteral("/char000b"); }
    static QString txPath(const Device &d) { return servicePath(d) + QStringLiteral("/char000d"); }
    static QString cccPath(const Device &d) { return txPath(d) + QStringLiteral("/desc000f"); }

    const Adapter &adapterNamed(const QString &name) const;
    Adapter &adapterNamed(const QString &name);
    Adapter *adapterAt(const QString &path);
    Peer &peer(const QString &address) { return m_peers[address]; }
    /// The objects for \a address, on every adapter.
    QList<Device *> objectsOf(const QString &address);
    QVariantMap adapterProperties(const Adapter &a) const;
    QVariantMap deviceProperties(const Device &d) const;
    FakeObjectMap objects() const;
    FakeObjectMap gattObjects(const Device &d) const;
    std::optional<FakeInterfaceMap> interfacesAt(const QString &path) const;
    Device *deviceAt(const QString &path);

    void emitAdded(const QString &path, const FakeInterfaceMap &interfaces);
    void emitRemoved(const QString &path, const QStringList &interfaces);
    void emitChanged(const QString &path, const QString &interface, const QVariantMap &changed,
                     const QStringList &invalidated = {});
    void exportDevice(Device &d);
    void unexportDevice(Device &d);
    void forget(Device &d);
    void setConnected(Device &d, bool connected);
    void setDiscovering(Adapter &a, bool discovering);
    void resolveServices(const QString &path);
    void startTemporaryTimer(Device &d);

    void replyError(const QDBusMessage &message, const QString &name, const QString &text);
    bool handleProperties(const QDBusMessage &message);
    bool handleAdapter(const QDBusMessage &message, Adapter &a);
    bool handleDevice(const QDBusMessage &message, Device &d);
    bool handleCharacteristic(const QDBusMessage &message, Device &d, bool rx);
    bool handleDescriptor(const QDBusMessage &message, Device &d);
    bool handleGenericAttribute(const QDBusMessage &message, const QString &path);
    QStringList deviceUuids(const Device &d) const;

    QDBusConnection m_bus{QString()};
    QList<Adapter> m_adapters;
    QMap<QString, Peer> m_peers;
    // By object path.
    QMap<QString, Device> m_devices;
    QList<Write> m_writes;
    int m_connectAttempts = 0;
    // Connect calls left unanswered, by device object path.
    QMap<QString, QList<QDBusMessage>> m_pendingConnects;
    std::unique_ptr<QtScheduler> m_scheduler;
    int m_temporaryTimeoutMs = kDefaultTemporaryTimeoutMs;
    // Per device object path; a new timer replaces the one before.
    QMap<QString, TaskHandle> m_temporaryTimers;
    QMap<QString, std::shared_ptr<MemoryControllerNvStore>> m_nvStores;
};
