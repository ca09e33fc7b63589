#pragma once

#include "FakeBluez.h"

#include <QByteArrayList>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMap>
#include <QStringList>

/// A stand-in bluetoothd for a GATT server on a private bus: adapters with
/// BlueZ's GattManager1 and LEAdvertisingManager1, which, as the real daemon
/// does, read a registered application with GetManagedObjects and an
/// advertisement with Properties.GetAll before they answer, and centrals
/// that connect (a Device1 below the adapter), subscribe (StartNotify) and
/// write (WriteValue) to the application's characteristics. Lives on its own
/// thread; every method must be called there.
class FakeGattManager : public QDBusVirtualObject
{
    Q_OBJECT

public:
    struct Adapter
    {
        QString name;
        bool powered = true;
    };

    /// The calls a manager got, in order: "RegisterApplication /path", "UnregisterAdvertisement /path", …
    QStringList calls() const { return m_calls; }
    /// What GetManagedObjects of the last registered application returned.
    FakeObjectMap application() const { return m_application; }
    /// Properties.GetAll of the last registered advertisement.
    QVariantMap advertisement() const { return m_advertisement; }
    bool isAdvertising() const { return !m_advertisementPath.isEmpty(); }
    /// Values the application notified on a characteristic, in order.
    QByteArrayList notifications() const { return m_notifications; }
    /// The error name of the last call to the application; empty: it succeeded.
    QString lastCallError() const { return m_lastCallError; }
    int pendingCalls() const { return m_pendingCalls; }

    bool start(const QString &address);
    /// These adapters (in this order), nothing registered, no central.
    void reset(const QList<Adapter> &adapters);

    void connectCentral(const QString &adapter, const QString &address);
    void disconnectCentral(const QString &adapter, const QString &address);
    /// Calls \a method of the characteristic with \a uuid of the registered application.
    void callCharacteristic(const QString &uuid, const QString &method, const QVariantList &arguments = {});
    /// Writes \a value to the characteristic with \a uuid, as a central's write of \a type ("request", "command").
    void write(const QString &uuid, const QByteArray &value, const QString &type, const QString &devicePath);
    /// As the daemon does when it drops an advertisement by itself.
    void releaseAdvertisement();
    /// Calls \a method on the application's object at \a path from a connection that is not BlueZ's.
    void callAsStranger(const QString &path, const QString &interface, const QString &method,
                        const QVariantList &arguments);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private slots:
    void onPropertiesChanged(const QDBusMessage &message);

private:
    FakeObjectMap objects() const;
    QString characteristicPath(const QString &uuid) const;
    void callApplication(const QDBusMessage &call);

    QDBusConnection m_bus{QString()};
    QDBusConnection m_stranger{QString()};
    QString m_address;
    QList<Adapter> m_adapters;
    QMap<QString, FakeInterfaceMap> m_devices;
    QStringList m_calls;
    QString m_applicationOwner;
    FakeObjectMap m_application;
    QString m_advertisementPath;
    QVariantMap m_advertisement;
    QByteArrayList m_notifications;
    QString m_lastCallError;
    int m_pendingCalls = 0;
};
