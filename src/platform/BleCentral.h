#pragma once

#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

/// State of the radio as the central sees it.
enum class CentralState {
    unknown,
    resetting,
    unsupported,
    unauthorized,
    poweredOff,
    poweredOn,
};

/// How a value is written to a characteristic.
enum class BleWriteType {
    withResponse,
    withoutResponse,
};

/// Characteristic property bits, as the platform reports them.
namespace BleProperty {
inline constexpr int kWriteWithoutResponse = 0x04;
inline constexpr int kWrite = 0x08;
inline constexpr int kNotify = 0x10;
} // namespace BleProperty

/// Signal strength of an advertisement.
namespace BleRssi {
/// The radio measured none: Bluetooth's "not available" value. Any strength
/// a radio reports outside [kWeakest, kStrongest] is reported as this.
inline constexpr int kUnknown = 127;
inline constexpr int kWeakest = -127;
inline constexpr int kStrongest = 20;
inline constexpr bool isKnown(int rssi)
{
    return rssi >= kWeakest && rssi <= kStrongest;
}
} // namespace BleRssi

/// One characteristic of a discovered service.
struct BleCharacteristic
{
    QBluetoothUuid uuid;
    int properties = 0;

    friend bool operator==(const BleCharacteristic &, const BleCharacteristic &) = default;
};

/// The Bluetooth Low Energy central role, as the link needs it.
///
/// Peripherals are named by their identifier: a UUID in canonical upper-case
/// text with hyphens and without braces. A peripheral becomes known to the
/// central once it was reported by a scan or returned by
/// retrievePeripherals(); operations on unknown identifiers do nothing.
///
/// Every signal is delivered on the thread that owns the central (the main
/// thread), never from inside the call that caused it. An empty error text
/// means success.
class BleCentral : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// The radio's present state; stateChanged() reports changes.
    virtual CentralState state() const = 0;
    /// The local adapter in use, as the system names it ("hci1"); empty when
    /// none is or the central has no such names. adapterChanged() reports
    /// changes; a change comes between a stateChanged() to a state other than
    /// powered on (the old adapter's work has ended) and one to the new
    /// adapter's state.
    virtual QString adapterName() const { return {}; }

    /// Starts reporting advertisements through discovered(). With a
    /// non-empty \a services list only peripherals advertising one of them
    /// are reported; with \a allowDuplicates every advertisement is reported,
    /// otherwise each peripheral once per scan.
    virtual void scanForPeripherals(const QList<QBluetoothUuid> &services, bool allowDuplicates) = 0;
    virtual void stopScan() = 0;

    /// Peripherals the system already knows among \a identifiers, in the
    /// system's order, without scanning. Returned ones become known to the central.
    virtual QStringList retrievePeripherals(const QList<QUuid> &identifiers) = 0;

    /// The peripheral's own (GAP) name, if it has one.
    virtual std::optional<QString> peripheralName(const QString &peripheralId) const = 0;

    /// The error failedToConnect() reports for a peripheral the system no
    /// longer knew and a search did not find (gone, or switched off).
    static inline const QString kNotFoundError = QStringLiteral("Device not found");

    /// Connects; connected() or failedToConnect() follows. No time-out for a
    /// peripheral the system knows; one it forgot is searched for a while and,
    /// when not found, fails with kNotFoundError. For a peripheral that is
    /// connected already, connected() follows at once (still delivered later)
    /// and the connection goes on as it was; a request while an attempt is
    /// under way is answered by that attempt.
    /// While the radio is not powered on the request is dropped.
    virtual void connectPeripheral(const QString &peripheralId) = 0;
    /// Cancels a connection or an attempt; disconnected() follows when there
    /// was one. A connect request after it makes a new connection.
    virtual void cancelPeripheralConnection(const QString &peripheralId) = 0;

    /// Discovers the services with the given UUIDs; servicesDiscovered() follows.
    virtual void discoverServices(const QString &peripheralId, const QList<QBluetoothUuid> &serviceUuids) = 0;
    /// The discovered services' UUIDs; none before a discovery succeeded.
    virtual std::optional<QList<QBluetoothUuid>> services(const QString &peripheralId) const = 0;

    /// Discovers characteristics of \a service; characteristicsDiscovered() follows.
    virtual void discoverCharacteristics(const QString &peripheralId, const QBluetoothUuid &service,
                                         const QList<QBluetoothUuid> &characteristicUuids) = 0;
    /// The discovered characteristics of \a service; none before a discovery succeeded.
    virtual std::optional<QList<BleCharacteristic>> characteristics(const QString &peripheralId,
                                                                    const QBluetoothUuid &service) const = 0;

    /// Enables or disables notifications; notificationStateChanged() follows.
    virtual void setNotifyValue(const QString &peripheralId, const QBluetoothUuid &service,
                                const QBluetoothUuid &characteristic, bool enabled) = 0;

    /// Writes \a value. A success is not reported; a write to a connected
    /// peripheral that it or the stack refuses is reported through writeFailed().
    virtual void writeValue(const QString &peripheralId, const QBluetoothUuid &service,
                            const QBluetoothUuid &characteristic, const QByteArray &value, BleWriteType type) = 0;

signals:
    void stateChanged();
    void adapterChanged();
    /// An advertisement. \a advertisedName is the advertised local name, if
    /// any; \a peripheralName the peripheral's own name, if any; \a rssi in dBm,
    /// or BleRssi::kUnknown when the radio measured none.
    void discovered(const QString &peripheralId, const std::optional<QString> &advertisedName,
                    const std::optional<QString> &peripheralName, int rssi);
    void connected(const QString &peripheralId);
    void failedToConnect(const QString &peripheralId, const QString &error);
    void disconnected(const QString &peripheralId, const QString &error);
    void servicesDiscovered(const QString &peripheralId, const QString &error);
    void characteristicsDiscovered(const QString &peripheralId, const QBluetoothUuid &service, const QString &error);
    /// Also reported when notifications end without being asked to (the
    /// peripheral or the system turned them off): \a enabled false, no error.
    void notificationStateChanged(const QString &peripheralId, const QBluetoothUuid &characteristic, bool enabled,
                                  const QString &error);
    /// A write of \a value (either type) that did not reach the peripheral;
    /// \a error is never empty.
    void writeFailed(const QString &peripheralId, const QBluetoothUuid &characteristic, const QByteArray &value,
                     const QString &error);
    /// A new value of a characteristic (a notification); \a value is absent
    /// when the characteristic has none.
    void valueUpdated(const QString &peripheralId, const QBluetoothUuid &characteristic,
                      const std::optional<QByteArray> &value, const QString &error);
};
