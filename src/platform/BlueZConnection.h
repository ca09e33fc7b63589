#pragma once

#include "BleCentral.h"
#include "Scheduler.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <chrono>

#include <optional>

class QDBusMessage;
class QLowEnergyController;
class QLowEnergyService;

/// One connection of the BlueZ central to a peripheral, from the attempt to
/// its end: the Qt controller, its service objects and what was discovered.
/// Signals come straight from Qt's, some from inside the call that caused
/// them; the central queues them on.
class BlueZConnection : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE(<QDBusMessage>)

public:
    /// How long BlueZ may take to answer a connection attempt; it gives up
    /// on a device out of range well before.
    static constexpr std::chrono::milliseconds kConnectCallTimeout{60000};

    /// Services BlueZ has not resolved \a resolveTimeout after it answered
    /// the connection attempt fail it; the timer runs on \a scheduler.
    BlueZConnection(const QBluetoothDeviceInfo &device, const QBluetoothAddress &adapter, Scheduler &scheduler,
                    std::chrono::milliseconds resolveTimeout, QObject *parent = nullptr);
    /// An open link is closed in the background; the controller goes once it is.
    ~BlueZConnection() override;

    void open();
    void close();
    bool isUp() const { return m_up; }
    /// close() was called; the connection ends soon.
    bool isClosing() const { return m_closing; }
    /// False once the attempt failed in a way that waiting does not mend.
    bool mayRetry() const { return !m_servicesTimedOut; }

    void discoverServices(const QList<QBluetoothUuid> &serviceUuids);
    std::optional<QList<QBluetoothUuid>> services() const { return m_services; }
    void discoverCharacteristics(const QBluetoothUuid &service, const QList<QBluetoothUuid> &characteristicUuids);
    std::optional<QList<BleCharacteristic>> characteristics(const QBluetoothUuid &service) const;
    void setNotifyValue(const QBluetoothUuid &service, const QBluetoothUuid &characteristic, bool enabled);
    void writeValue(const QBluetoothUuid &service, const QBluetoothUuid &characteristic, const QByteArray &value,
                    BleWriteType type);

signals:
    void connected();
    void failedToConnect(const QString &error);
    void disconnected();
    /// The attempt or the link is over for good, by whichever way.
    void closed();
    void servicesDiscovered(const QString &error);
    void characteristicsDiscovered(const QBluetoothUuid &service, const QString &error);
    void notificationStateChanged(const QBluetoothUuid &characteristic, bool enabled, const QString &error);
    void valueUpdated(const QBluetoothUuid &characteristic, const QByteArray &value);
    void writeFailed(const QBluetoothUuid &characteristic, const QByteArray &value, const QString &error);

private slots:
    void onPropertiesChanged(const QDBusMessage &message);

private:
    struct PendingNotify
    {
        QBluetoothUuid characteristic;
        bool enabled = false;
    };

    void finishServiceDiscovery();
    void finishCharacteristicDiscovery(QLowEnergyService *service);
    void watchService(QLowEnergyService *service);
    QLowEnergyService *discoveredService(const QBluetoothUuid &service) const;
    void end();
    void servicesTimedOut();
    void disconnectDevice();

    Scheduler &m_scheduler;
    std::chrono::milliseconds m_resolveTimeout;
    TaskHandle m_resolveTimer;
    bool m_servicesTimedOut = false;
    bool m_connectCallPending = false;
    // BlueZ's object of the device, and of the characteristics per service.
    QString m_devicePath;
    QHash<QBluetoothUuid, QHash<QBluetoothUuid, QString>> m_characteristicPaths;
    // Characteristics notifying as this connection asked.
    QSet<QBluetoothUuid> m_notifying;
    QPointer<QLowEnergyController> m_controller;
    bool m_up = false;
    bool m_closing = false;
    bool m_ended = false;
    bool m_discoveringServices = false;
    QList<QBluetoothUuid> m_serviceFilter;
    std::optional<QList<QBluetoothUuid>> m_services;
    QHash<QBluetoothUuid, QLowEnergyService *> m_serviceObjects;
    QHash<QBluetoothUuid, QList<QBluetoothUuid>> m_characteristicFilter;
    QHash<QBluetoothUuid, QList<BleCharacteristic>> m_characteristics;
    // Notification changes under way, per service, in the order Qt runs them.
    QHash<QBluetoothUuid, QList<PendingNotify>> m_pendingNotify;
};
