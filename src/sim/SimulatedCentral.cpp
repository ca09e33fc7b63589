/*
 * Plays a Bluetooth Low Energy central for peripherals that live in the same process. Calls check
 * the present state and return; their results are emitted later from the scheduler. Connecting and
 * service discovery use timed tasks, short answers use deliver(), and writes and notifications
 * pass through the queues m_toPeripheral and m_toCentral, which keep their order. Because things
 * can change in between, delayed steps tied to a scan, an attempt or a connection compare a
 * generation number taken at the start. Calls by text id work only for peripherals in m_known,
 * which discovery and retrieval fill.
 */
#include "SimulatedCentral.h"

#include <QPointer>

#include <algorithm>

using namespace std::chrono_literals;

SimulatedCentral::SimulatedCentral(Scheduler &scheduler, const Latencies &latencies, QObject *parent)
    : BleCentral(parent), m_scheduler(scheduler), m_latencies(latencies)
{}

QString SimulatedCentral::idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

SimulatedPeripheral *SimulatedCentral::addPeripheral(const QUuid &id, const QString &name, int rssi,
                                                     const QList<QBluetoothUuid> &advertisedServices,
                                                     bool knownToSystem)
{
    // An id is unique here: adding it again ends the earlier peripheral's connection and deletes
    // it, so pointers to that one must not be kept.
    if (peripheral(id))
        removePeripheral(id);
    auto *p = new SimulatedPeripheral(id, name, rssi, advertisedServices, knownToSystem, this);
    m_peripherals.append(p);
    // Lets a scan that is already running find the newcomer without a restart.
    advertiseNow(p);
    return p;
}

SimulatedPeripheral *SimulatedCentral::peripheral(const QUuid &id) const
{
    return peripheral(idText(id));
}

SimulatedPeripheral *SimulatedCentral::peripheral(const QString &id) const
{
    for (SimulatedPeripheral *p : m_peripherals) {
        if (p->id().compare(id, Qt::CaseInsensitive) == 0)
            return p;
    }
    return nullptr;
}

void SimulatedCentral::removePeripheral(const QUuid &id)
{
    SimulatedPeripheral *p = peripheral(id);
    if (!p)
        return;
    p->endConnection(QStringLiteral("Peripheral removed"), true);
    m_peripherals.removeOne(p);
    // A new peripheral with the same id has to be discovered or retrieved again before calls reach
    // it.
    m_known.remove(p->id());
    // Steps still waiting in the scheduler or the queues hold a QPointer, which turns null here
    // and makes them drop out.
    delete p;
}

void SimulatedCentral::setState(CentralState state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state != CentralState::poweredOn) {
        m_scanning = false;
        // Voids discoveries that are queued but not yet emitted.
        ++m_scanGeneration;
        for (SimulatedPeripheral *p : m_peripherals)
            p->endConnection(QString(), false);
    }
    // Goes out after the connections were ended above. Two changes in quick succession give two
    // signals, and both may come after the second change.
    deliver([this] { emit stateChanged(); });
}

void SimulatedCentral::advertise(const QUuid &id)
{
    if (SimulatedPeripheral *p = peripheral(id))
        advertiseNow(p);
}

void SimulatedCentral::scanForPeripherals(const QList<QBluetoothUuid> &services, bool allowDuplicates)
{
    if (m_state != CentralState::poweredOn)
        return;
    m_scanning = true;
    // Reports still queued for an earlier scan are void from here, and clearing the reported set
    // lets each matching peripheral be reported again.
    ++m_scanGeneration;
    m_scanFilter = services;
    m_allowDuplicates = allowDuplicates;
    m_reportedThisScan.clear();
    // Peripherals already present are announced now, so the scan need not wait for their next
    // advertise().
    for (SimulatedPeripheral *p : m_peripherals)
        advertiseNow(p);
}

void SimulatedCentral::stopScan()
{
    m_scanning = false;
    ++m_scanGeneration;
}

QStringList SimulatedCentral::retrievePeripherals(const QList<QUuid> &identifiers)
{
    QStringList found;
    if (m_state != CentralState::poweredOn)
        return found;
    for (SimulatedPeripheral *p : m_peripherals) {
        // Finds without a scan what the system already knows, and like a discovery opens the id
        // for connectPeripheral(). The result follows the order of m_peripherals, not that of the
        // identifiers.
        if (p->isKnownToSystem() && identifiers.contains(p->uuid())) {
            found.append(p->id());
            m_known.insert(p->id());
        }
    }
    return found;
}

std::optional<QString> SimulatedCentral::peripheralName(const QString &peripheralId) const
{
    SimulatedPeripheral *p = knownPeripheral(peripheralId);
    if (!p || p->name().isEmpty())
        return std::nullopt;
    return p->name();
}

void SimulatedCentral::connectPeripheral(const QString &peripheralId)
{
    SimulatedPeripheral *p = knownPeripheral(peripheralId);
    if (!p || m_state != CentralState::poweredOn)
        return;
    if (p->isConnected()) {
        // Reported even if the link ends before delivery, so the loss follows it.
        deliver([this, id = p->id()] { emit connected(id); });
        return;
    }
    // A request while an attempt is under way is answered by that attempt.
    const bool underWay = p->m_connectPending;
    p->m_connectPending = true;
    // A peripheral that is neither in range nor gone gets no timer here: the request simply stays
    // pending.
    if (p->isInRange() && !underWay)
        attemptConnection(p);
    else if (p->isGone())
        failWhenNotFound(p);
}

void SimulatedCentral::cancelPeripheralConnection(const QString &peripheralId)
{
    SimulatedPeripheral *p = knownPeripheral(peripheralId);
    if (!p)
        return;
    if (p->isConnected()) {
        p->endConnection(QString(), true);
    } else if (p->m_connectPending) {
        // The attempt still scheduled finds the flag cleared and drops out. The caller gets a
        // disconnected() signal although no connection came about.
        p->m_connectPending = false;
        reportDisconnected(p->id(), QString());
    }
}

void SimulatedCentral::discoverServices(const QString &peripheralId, const QList<QBluetoothUuid> &serviceUuids)
{
    SimulatedPeripheral *p = knownPeripheral(peripheralId);
    if (!p || !p->isConnected())
        return;
    // Ties the answer to this connection: if the number has changed when the answer is due, the
    // answer is dropped.
    const quint64 generation = p->m_connectionGeneration;
    m_scheduler.schedule(this, m_latencies.serviceDiscovery,
                         [this, p = QPointer<SimulatedPeripheral>(p), generation, serviceUuids] {
                             if (!p || !p->isConnected() || p->m_connectionGeneration != generation)
                                 return;
                             // Read when the answer is due, so the switch still counts if it is
                             // set after the request.
                             if (p->m_failDiscovery) {
                                 emit servicesDiscovered(p->id(), QStringLiteral("Service discovery failed"));
                                 return;
                             }
                             QList<QBluetoothUuid> found;
                             // An empty list of wanted services means no filter. When the service
                             // is omitted or not asked for, discovery still succeeds, with an
                             // empty result.
                             if (!p->m_omitService && (serviceUuids.isEmpty() || serviceUuids.contains(kServiceUuid)))
                                 found.append(kServiceUuid);
                             // Stored before the signal, so that a slot can already read it
                             // through services().
                             p->m_services = found;
                             emit servicesDiscovered(p->id(), QString());
                         });
}

std::optional<QList<QBluetoothUuid>> SimulatedCentral::services(const QString &peripheralId) const
{
    SimulatedPeripheral *p = knownPeripheral(peripheralId);
    // An unknown peripheral gives none, whereas a discovery that found nothing gives an empty
    // list.
    return p ? p->m_services : std::nullopt;
}

void SimulatedCentral::discoverCharacteristics(const QString &peripheralId, const QBluetoothUuid &service,
                                               const QList<QBluetoothUuid> &characteristicUuids)
{
    SimulatedPeripheral *p = knownPeripheral(peripheralId);
    if (!p || !p->isConnected())
        return;
    // The raw pointer may be captured because deliverForConnection() runs this only while its own
    // QPointer to the peripheral is still set.
    deliverForConnection(p, [this, p, service, characteristicUuids] {
        // The service must have been found by discoverServices() before; this is checked at
        // delivery, not at the call.
        if (!p->m_services || !p->m_services->contains(service)) {
            emit characteristicsDiscovered(p->id(), service, QStringLiteral("Unknown service"));
            return;
        }
        if (p->m_failCharacteristicDiscovery) {
            emit characteristicsDiscovered(p->id(), service, QStringLiteral("Characteristic discovery failed"));
            return;
        }
        QList<BleCharacteristic> found;
        const QList<BleCharacteristic> offered{{kRxUuid, p->m_rxProperties}, {kTxUuid, BleProperty::kNotify}};
        for (const BleCharacteristic &c : offered) {
            if (c.uuid == p->m_omitCharacteristic)
                continue;
            if (characteristicUuids.isEmpty() || characteristicUuids.contains(c.uuid))
                found.append(c);
        }
        // Only what was asked for and offered is kept. For a characteristic left out here,
        // setNotifyValue() reports an error and writeValue() does nothing.
        p->m_characteristics = found;
        emit characteristicsDiscovered(p->id(), service, QString());
    });
}

std::optional<QList<BleCharacteristic>> SimulatedCentral::characteristics(const QString &peripheralId,
                                                                          const QBluetoothUuid &service) const
{
    SimulatedPeripheral *p = knownPeripheral(peripheralId);
    if (!p || service != kServiceUuid)
        return std::nullopt;
    return p->m_characteristics;
}

void SimulatedCentral::setNotifyValue(const QString &peripheralId, const QBluetoothUuid &service,
                                      const QBluetoothUuid &characteristic, bool enabled)
{
    SimulatedPeripheral *p = knownPeripheral(peripheralId);
    if (!p || !p->isConnected())
        return;
    const auto chars = characteristics(p->id(), service);
    // Before the characteristics are discovered nothing matches, so subscribing too early is
    // answered as not supported.
    const bool canNotify = chars && std::any_of(chars->begin(), chars->end(), [&](const BleCharacteristic &c) {
                               return c.uuid == characteristic && (c.properties & BleProperty::kNotify);
                           });
    if (!canNotify) {
        // The stack knows that without asking the peripheral.
        deliverForConnection(p, [this, p, characteristic] {
            emit notificationStateChanged(p->id(), characteristic, false,
                                          QStringLiteral("Notifications not supported"));
        });
        return;
    }
    // The descriptor write crosses the air, and its answer comes back.
    sendOverAir(m_toPeripheral, m_latencies.write, p, [this, p, characteristic, enabled] {
        // The request has waited in m_toPeripheral behind earlier writes; its answer now queues in
        // m_toCentral behind earlier notifications.
        if (enabled && p->m_failSubscription) {
            sendOverAir(m_toCentral, m_latencies.notification, p, [this, p, characteristic] {
                emit notificationStateChanged(p->id(), characteristic, false, QStringLiteral("Subscription failed"));
            });
            return;
        }
        // The peripheral counts as subscribed once it hears the request, which is before the
        // central learns of it.
        p->setSubscribed(enabled);
        sendOverAir(m_toCentral, m_latencies.notification, p, [this, p, characteristic, enabled] {
            emit notificationStateChanged(p->id(), characteristic, enabled, QString());
        });
    });
}

void SimulatedCentral::writeValue(const QString &peripheralId, const QBluetoothUuid &service,
                                  const QBluetoothUuid &characteristic, const QByteArray &value, BleWriteType type)
{
    SimulatedPeripheral *p = knownPeripheral(peripheralId);
    if (!p || !p->isConnected() || characteristic != kRxUuid)
        return;
    // A write to a characteristic not yet discovered is dropped without a signal, unlike a wrong
    // write type, which is reported.
    const auto chars = characteristics(p->id(), service);
    if (!chars)
        return;
    const auto rx = std::find_if(chars->begin(), chars->end(),
                                 [](const BleCharacteristic &c) { return c.uuid == kRxUuid; });
    if (rx == chars->end())
        return;
    // A stack refuses a write type the characteristic does not offer.
    const int needed = type == BleWriteType::withResponse ? BleProperty::kWrite : BleProperty::kWriteWithoutResponse;
    if (!(rx->properties & needed)) {
        deliverForConnection(p, [this, p, characteristic, value] {
            emit writeFailed(p->id(), characteristic, value, QStringLiteral("Write type not supported"));
        });
        return;
    }
    // Recorded before the outcome is known, so this list also holds writes that fail later;
    // m_writes gets only those the peripheral accepted.
    p->m_sentWrites.append({value, type});
    // Without a radio's time the peripheral hears it at once, as it always did.
    if (m_latencies.write.count() == 0 && m_toPeripheral.items.isEmpty()) {
        // Taken only while the queue is empty, or this write would overtake a subscription request
        // still waiting there.
        hearWrite(p, characteristic, value, type);
        return;
    }
    sendOverAir(m_toPeripheral, m_latencies.write, p,
                [this, p, characteristic, value, type] { hearWrite(p, characteristic, value, type); });
}

void SimulatedCentral::hearWrite(SimulatedPeripheral *p, const QBluetoothUuid &characteristic, const QByteArray &value,
                                 BleWriteType type)
{
    // Counts the writes still to fail: at 2 the next two are reported as failed and the third is
    // accepted.
    if (p->m_failWrites > 0) {
        --p->m_failWrites;
        sendOverAir(m_toCentral, m_latencies.notification, p, [this, p, characteristic, value] {
            emit writeFailed(p->id(), characteristic, value, QStringLiteral("Write failed"));
        });
        return;
    }
    // Recorded before the signal, so a slot of written() already finds the write in the list.
    p->m_writes.append({value, type});
    emit p->written(value, type);
}

SimulatedPeripheral *SimulatedCentral::knownPeripheral(const QString &peripheralId) const
{
    SimulatedPeripheral *p = peripheral(peripheralId);
    // Looks up p->id() and not the caller's text, because peripheral() ignores case while the set
    // compares exactly.
    return p && m_known.contains(p->id()) ? p : nullptr;
}

void SimulatedCentral::deliver(std::function<void()> delivery)
{
    // Even with no delay the signal goes out as a task of its own, not from inside the call that
    // caused it.
    m_scheduler.schedule(this, 0ms, std::move(delivery));
}

void SimulatedCentral::deliverForConnection(SimulatedPeripheral *p, std::function<void()> delivery)
{
    const quint64 generation = p->m_connectionGeneration;
    // Deliveries passed in here rely on this check: they capture the peripheral as a plain pointer
    // and assume it is connected.
    deliver([p = QPointer<SimulatedPeripheral>(p), generation, delivery = std::move(delivery)] {
        if (p && p->isConnected() && p->m_connectionGeneration == generation)
            delivery();
    });
}

void SimulatedCentral::sendOverAir(AirQueue &queue, std::chrono::milliseconds latency, SimulatedPeripheral *p,
                                   std::function<void()> delivery)
{
    const qint64 now = m_scheduler.elapsedMs();
    qint64 due = now + latency.count();
    // Nothing may be due before the item ahead of it. At time 100 with a latency of 20, an item
    // queued behind one due at 130 becomes due at 130, not 120.
    if (!queue.items.isEmpty())
        due = std::max(due, queue.items.last().due);
    const quint64 generation = p->m_connectionGeneration;
    queue.items.append({due, [p = QPointer<SimulatedPeripheral>(p), generation, delivery = std::move(delivery)] {
                            if (p && p->isConnected() && p->m_connectionGeneration == generation)
                                delivery();
                        }});
    // The first item in an empty queue starts the pump; later ones are reached when the pump
    // schedules itself again. The queue is captured by reference, so it has to live as long as
    // this object.
    if (queue.items.size() == 1)
        m_scheduler.schedule(this, std::chrono::milliseconds(due - now), [this, &queue] { pumpAir(queue); });
}

void SimulatedCentral::pumpAir(AirQueue &queue)
{
    // A delivery may send more; each waits its turn behind the ones before it.
    while (!queue.items.isEmpty() && queue.items.first().due <= m_scheduler.elapsedMs()) {
        // Copied and removed before it runs, since the delivery may append to this same queue and
        // move its items in memory.
        const std::function<void()> delivery = queue.items.first().delivery;
        queue.items.removeFirst();
        delivery();
    }
    // Comes back when the new first item is due: with 130 due at time 100, in 30 ms.
    if (!queue.items.isEmpty()) {
        const auto wait = std::chrono::milliseconds(queue.items.first().due - m_scheduler.elapsedMs());
        m_scheduler.schedule(this, wait, [this, &queue] { pumpAir(queue); });
    }
}

void SimulatedCentral::advertiseNow(SimulatedPeripheral *p)
{
    if (!m_scanning || m_state != CentralState::poweredOn || !p->isInRange())
        return;
    // One service in common with the filter is enough, and an empty filter accepts every
    // peripheral.
    if (!m_scanFilter.isEmpty()) {
        const auto advertised = p->advertisedServices();
        const bool matches = std::any_of(m_scanFilter.begin(), m_scanFilter.end(),
                                         [&](const QBluetoothUuid &s) { return advertised.contains(s); });
        if (!matches)
            return;
    }
    if (!m_allowDuplicates && m_reportedThisScan.contains(p->id()))
        return;
    // Marked when queued and not when emitted, so two advertisements in quick succession still
    // give one report when duplicates are off.
    m_reportedThisScan.insert(p->id());
    // An advertisement carries the values of the moment it is sent.
    const QString id = p->id();
    const std::optional<QString> advertisedName = p->advertisedName();
    const std::optional<QString> ownName = p->name().isEmpty() ? std::nullopt : std::optional<QString>(p->name());
    const int rssi = p->rssi();
    const quint64 generation = m_scanGeneration;
    deliver([this, p = QPointer<SimulatedPeripheral>(p), id, advertisedName, ownName, rssi, generation] {
        // m_scanning alone would not do: after a stop and a new start it is true again, but this
        // report belongs to the earlier scan.
        if (!p || !m_scanning || m_scanGeneration != generation)
            return;
        // Entered before the signal, so that a slot may call connectPeripheral() right away.
        m_known.insert(id);
        emit discovered(id, advertisedName, ownName, rssi);
    });
}

void SimulatedCentral::attemptConnection(SimulatedPeripheral *p)
{
    // Cancelling and asking again within the latency leaves two tasks waiting. Only the one with
    // the latest number may connect; otherwise the second request would be answered too early.
    const quint64 attempt = ++p->m_attemptGeneration;
    m_scheduler.schedule(this, m_latencies.connect, [this, p = QPointer<SimulatedPeripheral>(p), attempt] {
        if (!p || !p->m_connectPending || !p->isInRange() || p->isConnected() || m_state != CentralState::poweredOn
            || p->m_attemptGeneration != attempt)
            return;
        // Cleared before either signal, so that a slot may ask for a new connection at once.
        p->m_connectPending = false;
        // Counts the attempts still to fail: at 1 this one fails and the next one connects.
        if (p->m_failConnections > 0) {
            --p->m_failConnections;
            emit failedToConnect(p->id(), QStringLiteral("Connection failed"));
            return;
        }
        // Set before the signal, because a slot that starts service discovery needs isConnected()
        // to be true.
        p->setConnected(true);
        emit connected(p->id());
    });
}

void SimulatedCentral::failWhenNotFound(SimulatedPeripheral *p)
{
    // Asking again starts the time limit anew: the earlier timer finds the number changed and
    // stays silent.
    const quint64 attempt = ++p->m_findGeneration;
    m_scheduler.schedule(this, kFindTimeout, [this, p = QPointer<SimulatedPeripheral>(p), attempt] {
        // Found meanwhile (connected), cancelled, or a later attempt searches on.
        if (!p || !p->m_connectPending || !p->isGone() || p->m_findGeneration != attempt)
            return;
        p->m_connectPending = false;
        emit failedToConnect(p->id(), kNotFoundError);
    });
}

void SimulatedCentral::reportDisconnected(const QString &peripheralId, const QString &error)
{
    // Carries the id by value and checks no peripheral, so the report still goes out when the
    // peripheral has been deleted.
    deliver([this, peripheralId, error] { emit disconnected(peripheralId, error); });
}

void SimulatedCentral::reportNotificationsStopped(SimulatedPeripheral *p)
{
    // Uses the same queue as the values, so those sent earlier arrive before this report.
    sendOverAir(m_toCentral, m_latencies.notification, p,
                [this, p] { emit notificationStateChanged(p->id(), kTxUuid, false, QString()); });
}

void SimulatedCentral::reportValue(SimulatedPeripheral *p, const QBluetoothUuid &characteristic,
                                   const std::optional<QByteArray> &value, const QString &error)
{
    // Bound to the connection like everything in the queues: a value still under way when the link
    // ends is lost.
    sendOverAir(m_toCentral, m_latencies.notification, p,
                [this, p, characteristic, value, error] { emit valueUpdated(p->id(), characteristic, value, error); });
}
