#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantMap>

/// The objects a GATT server hands to BlueZ over D-Bus: under one root, an
/// object manager with one primary UART service (RX written by the central,
/// TX notified to it), and beside it an LE advertisement. BlueZ reads them
/// with GetManagedObjects and Properties.GetAll and calls WriteValue,
/// StartNotify, StopNotify and Release; calls from anyone but the owner of
/// org.bluez are refused.
class BlueZGattApplication : public QDBusVirtualObject
{
    Q_OBJECT

public:
    static inline const QString kBasePath = QStringLiteral("/hu/zarvek/airride/peripheral");
    static inline const QString kApplicationPath = kBasePath + QStringLiteral("/app");
    static inline const QString kServicePath = kApplicationPath + QStringLiteral("/service0");
    static inline const QString kRxPath = kServicePath + QStringLiteral("/rx");
    static inline const QString kTxPath = kServicePath + QStringLiteral("/tx");
    static inline const QString kAdvertisementPath = kBasePath + QStringLiteral("/advertisement0");

    static inline const QString kServiceUuid = QStringLiteral("6e400001-b5a3-f393-e0a9-e50e24dcca9e");
    static inline const QString kRxUuid = QStringLiteral("6e400002-b5a3-f393-e0a9-e50e24dcca9e");
    static inline const QString kTxUuid = QStringLiteral("6e400003-b5a3-f393-e0a9-e50e24dcca9e");

    static inline const QString kServiceInterface = QStringLiteral("org.bluez.GattService1");
    static inline const QString kCharacteristicInterface = QStringLiteral("org.bluez.GattCharacteristic1");
    static inline const QString kAdvertisementInterface = QStringLiteral("org.bluez.LEAdvertisement1");

    /// Advertises \a localName (at most 29 bytes of UTF-8: a scan response's room).
    explicit BlueZGattApplication(const QString &localName, QObject *parent = nullptr);
    ~BlueZGattApplication() override;

    /// Exports the objects on \a bus; false when the path is taken.
    bool exportOn(const QDBusConnection &bus);
    /// Only calls from \a uniqueName (BlueZ's connection) are answered.
    void setTrustedSender(const QString &uniqueName) { m_trustedSender = uniqueName; }

    bool isNotifying() const { return m_notifying; }
    /// Sends \a value to the central as a TX notification, while notifying.
    void notify(const QByteArray &value);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

signals:
    /// A central wrote \a value to RX; \a devicePath is BlueZ's object of that central.
    void written(const QByteArray &value, const QString &devicePath);
    void notifyingChanged(bool notifying);
    /// BlueZ dropped the advertisement by itself.
    void advertisementReleased();

private:
    QVariantMap propertiesOf(const QString &path, const QString &interface) const;
    void setNotifying(bool notifying);

    QString m_localName;
    QDBusConnection m_bus{QString()};
    QString m_trustedSender;
    bool m_exported = false;
    bool m_notifying = false;
    QByteArray m_txValue;
};
