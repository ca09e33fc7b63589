/*
 * Holds one peripheral's link state and turns changes to it into signals for the device side and
 * reports through the owning central. A session is open only while connected and subscribed, and
 * notify() drops bytes outside one. Losing range, being gone and dropConnection() all end a live
 * connection through endConnection().
 */
#include "SimulatedPeripheral.h"

#include "SimulatedCentral.h"

SimulatedPeripheral::SimulatedPeripheral(const QUuid &id, const QString &name, int rssi,
                                         const QList<QBluetoothUuid> &services, bool knownToSystem,
                                         SimulatedCentral *central)
    : QObject(central)
    , m_uuid(id)
    , m_id(id.toString(QUuid::WithoutBraces).toUpper())
    , m_name(name)
    , m_rssi(rssi)
    , m_advertisedServices(services)
    , m_knownToSystem(knownToSystem)
{}

SimulatedCentral *SimulatedPeripheral::central() const
{
    // The constructor makes the central the parent; giving the object another parent would break
    // this cast.
    return static_cast<SimulatedCentral *>(parent());
}

void SimulatedPeripheral::setName(const QString &name)
{
    m_name = name;
}

std::optional<QString> SimulatedPeripheral::advertisedName() const
{
    // An empty own name counts as no name, while an override is returned as set, even when empty.
    if (m_advertisesOwnName)
        return m_name.isEmpty() ? std::nullopt : std::optional<QString>(m_name);
    return m_advertisedName;
}

void SimulatedPeripheral::setAdvertisedName(const std::optional<QString> &name)
{
    m_advertisesOwnName = false;
    m_advertisedName = name;
}

void SimulatedPeripheral::setRssi(int rssi)
{
    m_rssi = rssi;
    central()->advertiseNow(this);
}

void SimulatedPeripheral::setInRange(bool inRange)
{
    if (inRange == m_inRange)
        return;
    m_inRange = inRange;
    if (!inRange) {
        // A pending attempt is left in place here, so it can resume when the peripheral returns.
        if (m_connected)
            endConnection(QStringLiteral("Out of range"), true);
        return;
    }
    central()->advertiseNow(this);
    if (m_connectPending)
        central()->attemptConnection(this);
}

void SimulatedPeripheral::setGone(bool gone)
{
    // Set before setInRange(), so whatever that call triggers sees the new value. Coming back does
    // not restore m_knownToSystem.
    m_gone = gone;
    if (gone)
        m_knownToSystem = false;
    setInRange(!gone);
}

void SimulatedPeripheral::dropConnection(const QString &error)
{
    if (m_connected)
        endConnection(error, true);
}

void SimulatedPeripheral::stopNotifications()
{
    if (!sessionOpen())
        return;
    setSubscribed(false);
    central()->reportNotificationsStopped(this);
}

void SimulatedPeripheral::notify(const QByteArray &bytes)
{
    if (sessionOpen())
        central()->reportValue(this, SimulatedCentral::kTxUuid, bytes, QString());
}

void SimulatedPeripheral::deliverValue(const QBluetoothUuid &characteristic, const std::optional<QByteArray> &value,
                                       const QString &error)
{
    if (m_connected)
        central()->reportValue(this, characteristic, value, error);
}

void SimulatedPeripheral::setConnected(bool connected)
{
    m_connected = connected;
    emit connectionChanged(connected);
}

void SimulatedPeripheral::setSubscribed(bool subscribed)
{
    const bool wasOpen = sessionOpen();
    m_subscribed = subscribed;
    // Subscribing while disconnected leaves the session closed, so nothing is emitted.
    if (sessionOpen() != wasOpen)
        emit sessionChanged(sessionOpen());
}

void SimulatedPeripheral::endConnection(const QString &error, bool report)
{
    // Cleared before the check, so a waiting attempt is abandoned even without a connection.
    m_connectPending = false;
    if (!m_connected)
        return;
    ++m_connectionGeneration;
    m_services.reset();
    m_characteristics.reset();
    // Must precede setConnected(false): with m_connected still true, an open session is seen to
    // close and sessionChanged(false) is emitted. In the reverse order it would already look
    // closed.
    setSubscribed(false);
    setConnected(false);
    if (report)
        central()->reportDisconnected(m_id, error);
}
