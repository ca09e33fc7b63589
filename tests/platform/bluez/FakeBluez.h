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

/// A stand-in bluetoothd on a private bus: one adapter (hci0) and LE devices
/// offering the UART service beside the generic ones, answering the parts of
/// BlueZ's D-Bus API that QtBluetooth uses, in the order bluetoothd 5.66 does:
/// Connected=true is signalled, then Connect() answered, then the GATT objects
/// come; after connecting, Name and Alias become the peer's GAP name; RSSI is
/// invalidated when discovery stops, and a device only seen by a scan is
/// forgotten a while after that unless connected. Lives on its own thread, since QtBluetooth makes blocking
/// calls from the main thread. Every method must be called on that thread.
/// With FAKE_BLUEZ_TRACE set in the environment every call it gets is logged.
class FakeBluez : public QDBusVirtualObject
{
    Q_OBJECT

public:
    static inline const QString kAdapterPath = QStringLiteral("/org/bluez/hci0");
    static inline const QString kAdapterAddress = QStringLiteral("00:1A:7D:DA:71:13");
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
    };

    struct Device
    {
        QString address;
        QString name;
        QStringList uuids;
        std::optional<qint16> rssi;
        QString gapName = kDefaultGapName;
        bool exported = false;
        // Known only from a scan: forgotten a while after discovery stops, unless connected.
        bool temporary = false;
        bool connected = false;
        bool servicesResolved = false;
        bool gattExported = false;
        bool connectable = true;
        bool hasTx = true;
        bool txNotifying = false;
        // Fault switches.
        bool connectHangs = false;
        bool resolvesServices = true;
        int failWrites = 0;
        QStringList rxFlags{QStringLiteral("write-without-response"), QStringLiteral("write")};
        QByteArray txValue;
        ControllerSimulator *controller = nullptr;
    };

    FakeBluez();
    ~FakeBluez() override;

    /// Connects to the bus at \a address and takes the name org.bluez.
    bool start(const QString &address);
    /// Back to one powered adapter with no devices, not discovering, no writes.
    void reset();

    // The world around the adapter.
    /// A device BlueZ remembers from before: listed, with no signal strength.
    void addKnownDevice(const QString &address, const QString &name, const QStringList &uuids);
    /// An advertisement; seen only while the adapter is discovering. A device
    /// not known before becomes a temporary one.
    void advertise(const QString &address, const QString &name, const QStringList &uuids,
                   qint16 rssi = kRssiUnavailable);
    /// The name the device's GAP service gives once connected.
    void setGapName(const QString &address, const QString &name);
    /// How long a temporary device stays after discovery stopped (or it disconnected).
    void setTemporaryTimeout(int ms) { m_temporaryTimeoutMs = ms; }
    void setPowered(bool powered);
    void setAdapterPresent(bool present);
    /// Stops or restarts the daemon: gives up or takes again the name org.bluez.
    void setRunning(bool running);
    /// The device ends the link by itself.
    void dropConnection(const QString &address);
    void setConnectable(const QString &address, bool connectable);
    void setRxFlags(const QString &address, const QStringList &flags);
    void setHasTx(const QString &address, bool hasTx);
    /// Connect calls get no answer until the device is removed.
    void setConnectHangs(const QString &address, bool hangs);
    /// Connected devices never resolve their services (no GATT objects, no ServicesResolved).
    void setResolvesServices(const QString &address, bool resolves);
    /// BlueZ forgets the device: its object leaves the bus; a pending Connect fails.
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
    bool isPowered() const { return m_powered; }
    bool isDiscovering() const { return m_discovering; }
    QVariantMap discoveryFilter() const { return m_discoveryFilter; }
    QList<Write> writes() const { return m_writes; }
    /// Device1.Connect calls on a device not connected, since the last reset.
    int connectAttempts() const { return m_connectAttempts; }
    bool isConnected(const QString &address) const;
    /// The device has an object on the bus.
    bool isListed(const QString &address) const;
    bool isNotifying(const QString &address) const;
    /// The device's Name as the bus has it.
    QString deviceName(const QString &address) const { return m_devices.value(address).name; }
    ControllerSimulator *controller(const QString &address) const;

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    static QString devicePath(const QString &address);
    static QString servicePath(const QString &address) { return devicePath(address) + QStringLiteral("/service000a"); }
    static QString rxPath(const QString &address) { return servicePath(address) + QStringLiteral("/char000b"); }
    static QString txPath(const QString &address) { return servicePath(address) + QStringLiteral("/char000d"); }
    static QString cccPath(const QString &address) { return txPath(address) + QStringLiteral("/desc000f"); }

    QVariantMap adapterProperties() const;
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
    void setConnected(Device &d, bool connected);
    void setDiscovering(bool discovering);
    void resolveServices(const QString &address);
    void startTemporaryTimer(Device &d);

    void replyError(const QDBusMessage &message, const QString &name, const QString &text);
    bool handleProperties(const QDBusMessage &message);
    bool handleAdapter(const QDBusMessage &message);
    bool handleDevice(const QDBusMessage &message, Device &d);
    bool handleCharacteristic(const QDBusMessage &message, Device &d, bool rx);
    bool handleDescriptor(const QDBusMessage &message, Device &d);
    bool handleGenericAttribute(const QDBusMessage &message, const QString &path);
    static QStringList deviceUuids(const Device &d);

    QDBusConnection m_bus{QString()};
    bool m_adapterPresent = true;
    bool m_powered = true;
    bool m_discovering = false;
    QVariantMap m_discoveryFilter;
    QMap<QString, Device> m_devices;
    QList<Write> m_writes;
    int m_connectAttempts = 0;
    // Connect calls left unanswered, by device address.
    QMap<QString, QList<QDBusMessage>> m_pendingConnects;
    std::unique_ptr<QtScheduler> m_scheduler;
    int m_temporaryTimeoutMs = kDefaultTemporaryTimeoutMs;
    // Per device address; a new timer replaces the one before.
    QMap<QString, TaskHandle> m_temporaryTimers;
    QMap<QString, std::shared_ptr<MemoryControllerNvStore>> m_nvStores;
};
