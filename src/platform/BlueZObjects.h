#pragma once

#include "BlueZAdvertisement.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

/// Reading BlueZ's object tree on the system bus directly, for what
/// QtBluetooth does not tell.
class BlueZObjects
{
public:
    static inline const QString kService = QStringLiteral("org.bluez");
    static inline const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
    static inline const QString kAdapterInterface = QStringLiteral("org.bluez.Adapter1");
    static inline const QString kDeviceInterface = QStringLiteral("org.bluez.Device1");
    static inline const QString kServiceInterface = QStringLiteral("org.bluez.GattService1");
    static inline const QString kCharacteristicInterface = QStringLiteral("org.bluez.GattCharacteristic1");
    static inline const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

    using InterfaceMap = QMap<QString, QVariantMap>;

    struct Object
    {
        QString path;
        InterfaceMap interfaces;
    };

    /// A local adapter as BlueZ lists it.
    struct Adapter
    {
        QString name; ///< "hci1"
        QString path;
        QBluetoothAddress address;
        bool powered = false;

        friend bool operator==(const Adapter &, const Adapter &) = default;
    };

    /// Every object BlueZ exports; empty when no daemon answers.
    static QList<Object> managedObjects();
    /// The adapters among \a objects, in BlueZ's numbering (hci2 before hci10).
    static QList<Adapter> adapters(const QList<Object> &objects);

    /// The object path of the device at \a device on the adapter at \a adapter
    /// (any adapter when null); empty when BlueZ lists none.
    static QString devicePath(const QBluetoothAddress &adapter, const QBluetoothAddress &device);
    /// Object paths of the characteristics of \a service of the device at
    /// \a devicePath, by characteristic UUID.
    static QHash<QBluetoothUuid, QString> characteristicPaths(const QString &devicePath, const QBluetoothUuid &service);

    /// The device for a Qt connection, as \a advertisement describes it; RSSI 0 when it has none.
    static QBluetoothDeviceInfo deviceInfo(const BlueZAdvertisement &advertisement);
};
