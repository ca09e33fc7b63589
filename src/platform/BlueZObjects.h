#pragma once

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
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

    using InterfaceMap = QMap<QString, QVariantMap>;

    struct Object
    {
        QString path;
        InterfaceMap interfaces;
    };

    /// Every object BlueZ exports; empty when no daemon answers.
    static QList<Object> managedObjects();

    /// A device as its org.bluez.Device1 properties describe it; RSSI 0 when BlueZ has none.
    static QBluetoothDeviceInfo deviceInfo(const QVariantMap &properties);
};
