#pragma once

#include "platform/BleCentral.h"

#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

class SimulatedCentral;

/// One simulated BLE peripheral offering the UART service, hosted by a
/// SimulatedCentral (its parent and owner). The switches let a test or a
/// simulated controller shape what the central sees; the signals tell the
/// peripheral's side of the link.
class SimulatedPeripheral : public QObject
{
    Q_OBJECT

public:
    struct Write
    {
        QByteArray bytes;
        BleWriteType type = BleWriteType::withResponse;

        friend bool operator==(const Write &, const Write &) = default;
    };

    static constexpr int kDefaultRxProperties = BleProperty::kWrite | BleProperty::kWriteWithoutResponse;

    /// Canonical upper-case identifier text with hyphens, no braces.
    QString id() const { return m_id; }
    QUuid uuid() const { return m_uuid; }

    /// The peripheral's own (GAP) name; also advertised unless setAdvertisedName() overrides it.
    QString name() const { return m_name; }
    void setName(const QString &name);

    /// What advertisements carry as local name (none: no local-name entry).
    std::optional<QString> advertisedName() const;
    void setAdvertisedName(const std::optional<QString> &name);

    int rssi() const { return m_rssi; }
    /// Changes the signal strength and advertises again.
    void setRssi(int rssi);

    QList<QBluetoothUuid> advertisedServices() const { return m_advertisedServices; }

    /// Out of range: not reported by scans, a connection drops, connection attempts wait.
    bool isInRange() const { return m_inRange; }
    void setInRange(bool inRange);

    /// Gone: out of range and forgotten by the system, as a controller switched
    /// off after a scan found it. A connection attempt searches for it for
    /// SimulatedCentral::kFindTimeout and then fails with the not-found error,
    /// unless it came back meanwhile.
    bool isGone() const { return m_gone; }
    void setGone(bool gone);

    /// Known to the system: retrievable by identifier without a scan.
    bool isKnownToSystem() const { return m_knownToSystem; }
    void setKnownToSystem(bool known) { m_knownToSystem = known; }

    /// The next \a n connection attempts fail.
    void failNextConnections(int n) { m_failConnections = qMax(0, n); }
    /// The peripheral ends the connection; the central reports \a error.
    void dropConnection(const QString &error = QStringLiteral("Connection lost"));

    /// Service discovery succeeds but finds no UART service.
    void setOmitService(bool omit) { m_omitService = omit; }
    /// Characteristic discovery leaves out \a uuid (a null UUID leaves out nothing).
    void setOmitCharacteristic(const QBluetoothUuid &uuid) { m_omitCharacteristic = uuid; }
    /// Service discovery reports an error.
    void setFailDiscovery(bool fail) { m_failDiscovery = fail; }
    /// Characteristic discovery reports an error.
    void setFailCharacteristicDiscovery(bool fail) { m_failCharacteristicDiscovery = fail; }
    /// Enabling notifications reports an error and leaves them off.
    void setFailSubscription(bool fail) { m_failSubscription = fail; }
    /// The next \a n writes to RX fail: the central reports each through writeFailed().
    void failNextWrites(int n) { m_failWrites = qMax(0, n); }
    /// Notifications on TX end without the central asking (the device or its
    /// stack turned them off); the central reports the change.
    void stopNotifications();
    /// Property bits of the RX characteristic; writes of a type it lacks are refused.
    void setRxProperties(int bits) { m_rxProperties = bits; }
    int rxProperties() const { return m_rxProperties; }

    bool isConnected() const { return m_connected; }
    /// Notifications on TX are enabled.
    bool isSubscribed() const { return m_subscribed; }

    /// Sends \a bytes as a TX notification, when subscribed.
    void notify(const QByteArray &bytes);
    /// Delivers a value update of \a characteristic as the central would
    /// report it, subscribed or not (for odd values: no value, an error).
    void deliverValue(const QBluetoothUuid &characteristic, const std::optional<QByteArray> &value,
                      const QString &error = {});

    /// Every accepted write to RX, in order, as the peripheral heard it.
    QList<Write> writes() const { return m_writes; }
    /// Every write the central sent towards RX, in order, whether heard yet,
    /// still in the air or lost with its connection.
    QList<Write> sentWrites() const { return m_sentWrites; }
    void clearWrites()
    {
        m_writes.clear();
        m_sentWrites.clear();
    }

signals:
    void written(const QByteArray &bytes, BleWriteType type);
    /// Open: connected and notifications on TX enabled.
    void sessionChanged(bool open);
    void connectionChanged(bool connected);

private:
    friend class SimulatedCentral;

    SimulatedPeripheral(const QUuid &id, const QString &name, int rssi, const QList<QBluetoothUuid> &services,
                        bool knownToSystem, SimulatedCentral *central);

    SimulatedCentral *central() const;
    bool sessionOpen() const { return m_connected && m_subscribed; }
    void setConnected(bool connected);
    void setSubscribed(bool subscribed);
    /// Connection lost on the peripheral's side; tells the central's user when \a report.
    void endConnection(const QString &error, bool report);

    QUuid m_uuid;
    QString m_id;
    QString m_name;
    bool m_advertisesOwnName = true;
    std::optional<QString> m_advertisedName;
    int m_rssi = 0;
    QList<QBluetoothUuid> m_advertisedServices;
    bool m_inRange = true;
    bool m_knownToSystem = false;
    bool m_gone = false;
    // Bumped by every search for a gone peripheral, so only the last one fails it.
    quint64 m_findGeneration = 0;
    // Bumped by every connection attempt, so a cancelled one does not connect later.
    quint64 m_attemptGeneration = 0;

    int m_failConnections = 0;
    bool m_omitService = false;
    QBluetoothUuid m_omitCharacteristic;
    bool m_failDiscovery = false;
    bool m_failCharacteristicDiscovery = false;
    bool m_failSubscription = false;
    int m_failWrites = 0;
    int m_rxProperties = kDefaultRxProperties;

    bool m_connected = false;
    bool m_connectPending = false;
    bool m_subscribed = false;
    // Bumped whenever a connection ends, so deliveries queued for an old
    // connection are dropped.
    quint64 m_connectionGeneration = 0;
    std::optional<QList<QBluetoothUuid>> m_services;
    std::optional<QList<BleCharacteristic>> m_characteristics;

    QList<Write> m_writes;
    QList<Write> m_sentWrites;
};
