#pragma once

#include "Scheduler.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class BlueZGattApplication;
class QDBusPendingCall;
class QDBusServiceWatcher;

/// A BLE peripheral offering the UART service through BlueZ's GATT server
/// API on the system bus: registers the application and an advertisement on
/// one adapter, follows the central that connects, and advertises again
/// when it goes. While nobody is connected the advertisement is registered
/// anew every kReadvertiseInterval, since some controllers (the kernel's
/// emulated ones) report an advertiser to a scanner only when advertising
/// is switched on.
class BlueZPeripheral : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kReadvertiseInterval{2000};
    /// The most a local name may take: a scan response's room.
    static constexpr int kMaxNameBytes = 29;

    BlueZPeripheral(Scheduler &scheduler, const QString &localName, QObject *parent = nullptr);
    ~BlueZPeripheral() override;

    /// Exports the objects and registers them on \a adapterName ("hci0"; empty:
    /// BlueZ's first powered adapter). False, with error(), when BlueZ, the
    /// adapter or its GATT and advertising managers are missing; the
    /// registrations' answers come later (advertisingChanged(), failed()).
    bool start(const QString &adapterName);
    QString error() const { return m_error; }
    /// "hci0", once started.
    QString adapterName() const { return m_adapterName; }
    QString localName() const { return m_localName; }

    /// Unregisters the advertisement and the application; stopped() once BlueZ answered both.
    void stop();

    /// Sends \a value on TX to the central, when it has notifications on.
    void notify(const QByteArray &value);
    bool isNotifying() const;
    bool isAdvertising() const { return m_advertising; }
    /// BlueZ's address of the connected central; empty while nobody is connected.
    QString centralAddress() const { return m_centralAddress; }

signals:
    void advertisingChanged(bool advertising);
    void centralConnected(const QString &address);
    void centralDisconnected(const QString &address);
    void written(const QByteArray &value);
    void notifyingChanged(bool notifying);
    /// BlueZ refused the application or went away: the peripheral cannot work.
    void failed(const QString &error);
    void stopped();

private slots:
    void onPropertiesChanged(const QDBusMessage &message);
    void onInterfacesAdded(const QDBusMessage &message);
    void onInterfacesRemoved(const QDBusMessage &message);

private:
    void registerApplication();
    void registerAdvertisement();
    void unregisterAdvertisement();
    void readvertise();
    void setAdvertising(bool advertising);
    void deviceConnectionChanged(const QString &path, bool connected);
    bool isOwnDevice(const QString &path) const;
    QDBusMessage managerCall(const QString &interface, const QString &method, const QString &objectPath,
                             bool withOptions) const;
    void whenAnswered(const QDBusPendingCall &call, const std::function<void(const QDBusMessage &)> &done);

    Scheduler &m_scheduler;
    QString m_localName;
    QDBusConnection m_bus;
    BlueZGattApplication *m_application = nullptr;
    QDBusServiceWatcher *m_bluezWatcher = nullptr;
    QString m_error;
    QString m_adapterName;
    QString m_adapterPath;
    bool m_applicationRegistered = false;
    bool m_advertising = false;
    bool m_advertisePending = false;
    bool m_stopping = false;
    int m_stopCallsPending = 0;
    QString m_centralPath;
    QString m_centralAddress;
    TaskHandle m_readvertiseTask;
};
