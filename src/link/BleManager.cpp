/*
 * Keeps a link to one controller at a time: finds it, connects, logs in, writes commands and
 * decodes the lines that come back. Each step is started by the central's report on the one
 * before, from connect() through services, characteristics and notifications to the login, and an
 * accepted login lets the command queue run. m_activePeripheral decides whose reports count, and
 * m_connectionState decides what may be written or searched for. A non-empty m_autoDevices means
 * that a lost or failed link is searched for again after a delay. The ways a link ends meet in
 * clearPeripheral(), which drops what belonged to that connection alone.
 */
#include "BleManager.h"

#include "CommandFormat.h"
#include "LineParser.h"
#include "LinkLog.h"

#include <QStringEncoder>

#include <utility>

namespace {

// Only the hyphenated 36-character form names a peripheral.
std::optional<QUuid> uuidFromText(const QString &text)
{
    // QUuid::fromString() is more lenient, taking braces for example, so the form is checked by
    // hand first. A Bluetooth address such as AA:BB:CC:DD:EE:FF has 17 characters and is turned
    // away here.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        // Positions 8, 13, 18 and 23 must hold a hyphen and the others a hex digit, so a hyphen
        // one place off refuses the whole text.
        if (hyphenPlace ? c != u'-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

// The central names a peripheral canonically; a map key may spell it otherwise.
std::optional<QString> pinFor(const QHash<QString, std::optional<QString>> &devices, const QString &id)
{
    // A hash lookup would be case-sensitive, hence the walk. A device that is not in the map and
    // one stored without a PIN both give nullopt; callers cannot tell them apart.
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        if (it.key().compare(id, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

} // namespace

BleManager::BleManager(BleCentral &central, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_central(central), m_scheduler(scheduler)
{
    // QObject::connect is spelled out because BleManager::connect() hides it.
    QObject::connect(&m_central, &BleCentral::stateChanged, this, &BleManager::onCentralStateChanged);
    QObject::connect(&m_central, &BleCentral::discovered, this, &BleManager::onDiscovered);
    QObject::connect(&m_central, &BleCentral::connected, this, &BleManager::onConnected);
    QObject::connect(&m_central, &BleCentral::failedToConnect, this, &BleManager::onFailedToConnect);
    QObject::connect(&m_central, &BleCentral::disconnected, this,
                     [this](const QString &id, const QString &) { onDisconnected(id); });
    QObject::connect(&m_central, &BleCentral::servicesDiscovered, this, &BleManager::onServicesDiscovered);
    QObject::connect(&m_central, &BleCentral::characteristicsDiscovered, this,
                     &BleManager::onCharacteristicsDiscovered);
    QObject::connect(&m_central, &BleCentral::notificationStateChanged, this,
                     [this](const QString &id, const QBluetoothUuid &characteristic, bool enabled,
                            const QString &error) {
                         // Reports may still come from a peripheral the link has left; they must
                         // not touch the present connection.
                         if (!isActive(id))
                             return;
                         // TX switched off without an error means that a subscription ended. A
                         // report with an error is taken as the answer to the subscription
                         // request, and the login follows all the same.
                         if (characteristic == kTxCharUuid && !enabled && error.isEmpty())
                             onNotificationsStopped(id);
                         else
                             onNotificationStateChanged(characteristic);
                     });
    QObject::connect(&m_central, &BleCentral::writeFailed, this,
                     [this](const QString &id, const QBluetoothUuid &, const QByteArray &value, const QString &) {
                         if (isActive(id))
                             onWriteFailed(id, value);
                     });
    QObject::connect(&m_central, &BleCentral::valueUpdated, this,
                     [this](const QString &id, const QBluetoothUuid &, const std::optional<QByteArray> &value,
                            const QString &error) {
                         if (isActive(id))
                             onValueUpdated(value, error);
                     });

    // Runs for the manager's whole life and sends at most one queued command a tick; before a
    // login the tick does nothing.
    m_queueTimer = m_scheduler.repeat(this, kQueueInterval, [this] { flushNextQueuedCommand(); });
}

bool BleManager::isPoweredOn() const
{
    return m_central.state() == CentralState::poweredOn;
}

void BleManager::clearPeripheral()
{
    // A login still due belongs to the connection that just ended: left to
    // run, it would report authenticating on a dead link and the retry,
    // which waits for disconnected, would never come.
    m_loginTask.cancel();
    // The pending PIN and the command queue are left alone: connect() sets the PIN just before it
    // calls this, and a lost link may come back and go on with the queue.
    m_activePeripheral.reset();
    m_awaitingConnection = false;
    m_rxChar.reset();
    m_txChar.reset();
    m_repeatedOffs.clear();
    m_pendingMasterPassword.reset();
}

void BleManager::endConnection()
{
    setConnectionState(BleConnectionState::disconnected);
    setStatusMessage(QStringLiteral("DISCONNECTED"));
    // Only the hold and the relays are reset, as they would claim something is still active.
    // Pressures, voltages and calibrations stay until connect() turns to another peripheral.
    setHoldState(HoldState{});
    setRelayStates({false, false, false, false});
    clearPeripheral();
}

// --- Finding and connecting -------------------------------------------------

void BleManager::onCentralStateChanged()
{
    emit poweredOnChanged();
    if (isPoweredOn()) {
        // A request made while the radio was off was dropped: ask again.
        if (m_awaitingConnection)
            m_central.connectPeripheral(*m_activePeripheral);
        else if (!m_autoDevices.isEmpty() && m_connectionState == BleConnectionState::disconnected)
            startAutoScan(m_autoDevices);
        return;
    }
    // autoDevices stays, so the search resumes when the radio is back; a
    // manual scan is over.
    m_scanStopTask.cancel();
    // Unlike the automatic search, a search for one sought controller is given up when the radio
    // goes off.
    endConnectSearch();
    if (m_manualScanning)
        setManualScanning(false);
    // The branch above resumes the automatic search only from disconnected, so this state is what
    // lets it start when the radio is back.
    setConnectionState(BleConnectionState::disconnected);
    clearPeripheral();
    // Not every central reports the connection's end: the lamps and the car
    // must not go on showing valves nobody can see any more.
    setRelayStates({false, false, false, false});
}

void BleManager::startScan()
{
    if (!isPoweredOn())
        return;
    m_scanStopTask.cancel();
    // From here a known controller that turns up is listed, not connected to: onDiscovered()
    // connects by itself only while this flag is set.
    m_isAutoScanning = false;
    setScannedDevices({});
    endConnectSearch();
    // A scan leaves a connection as it is: readings, commands and the drive
    // controls go on while the list fills.
    if (!m_activePeripheral)
        setConnectionState(BleConnectionState::scanning);
    setManualScanning(true);
    // No service is named, unlike in the two searches; onDiscovered() picks the controllers for
    // the list by their name prefix.
    m_central.scanForPeripherals({}, true);
    m_scanStopTask = m_scheduler.schedule(this, kManualScanDuration, [this] { stopScan(); });
}

void BleManager::stopScan()
{
    // Ends the manual scan, the automatic search and the search for a sought controller together,
    // since they share the central's one scan. The timer is cancelled so that an old one cannot
    // cut a later scan short.
    m_scanStopTask.cancel();
    m_central.stopScan();
    m_isAutoScanning = false;
    endConnectSearch();
    if (m_manualScanning)
        setManualScanning(false);
    // Only scanning falls back to disconnected. A scan run beside a live link must not make that
    // link look lost.
    if (m_connectionState == BleConnectionState::scanning)
        setConnectionState(BleConnectionState::disconnected);
}

void BleManager::startConnectSearch(const QString &deviceId, const std::optional<QString> &pin)
{
    // Set before the scan starts, as onDiscovered() compares each sighting with it. The PIN is
    // kept here and not in m_pendingPin, which may still serve the connection in use.
    m_sought = SoughtDevice{deviceId, pin};
    emit soughtDeviceIdChanged();
    m_searchStopTask = m_scheduler.schedule(this, kConnectSearchDuration, [this] { onConnectSearchTimedOut(); });
    if (!m_activePeripheral)
        setConnectionState(BleConnectionState::scanning);
    m_central.scanForPeripherals({kServiceUuid}, false);
}

void BleManager::endConnectSearch()
{
    // Also called when nothing is sought; the signal goes out only when a search really ended.
    m_searchStopTask.cancel();
    if (!m_sought)
        return;
    m_sought.reset();
    emit soughtDeviceIdChanged();
}

void BleManager::onConnectSearchTimedOut()
{
    // Copied first, because endConnectSearch() clears m_sought.
    const QString id = m_sought ? m_sought->id : QString();
    endConnectSearch();
    qCInfo(lcLink, "%s was not found", qPrintable(id));
    // The automatic search, when it runs alongside, goes on.
    if (!m_isAutoScanning) {
        m_central.stopScan();
        // With a link up the state is left alone. Without one the scan has ended for nothing, and
        // the automatic search takes over if it has devices to look for.
        if (m_connectionState == BleConnectionState::scanning) {
            setConnectionState(BleConnectionState::disconnected);
            if (!m_autoDevices.isEmpty())
                startAutoScan(m_autoDevices);
        }
    }
    // Emitted last, so a slot that starts a new connection is not undone by the steps above.
    emit deviceNotFound(id);
}

void BleManager::startAutoScan(const QHash<QString, std::optional<QString>> &devices)
{
    // Stored before the radio is checked: with the radio off, onCentralStateChanged() starts the
    // search from this map later. An empty map turns the automatic reconnection off.
    m_autoDevices = devices;
    if (m_autoDevices.isEmpty() || !isPoweredOn())
        return;

    QList<QUuid> identifiers;
    for (auto it = m_autoDevices.cbegin(); it != m_autoDevices.cend(); ++it) {
        // A key of another form cannot be asked for by identifier; such a controller can only be
        // found by the scan below.
        if (const auto uuid = uuidFromText(it.key()))
            identifiers.append(*uuid);
    }
    // Peripherals the system already knows are connected to directly, with no wait for an
    // advertisement. The scan is for when it knows none of them.
    const QStringList known = identifiers.isEmpty() ? QStringList() : m_central.retrievePeripherals(identifiers);
    if (!known.isEmpty()) {
        // The preferred controller wins when it is among the known ones; otherwise the first one
        // is taken.
        const auto preferred = std::find_if(known.cbegin(), known.cend(), [this](const QString &k) {
            return k.compare(m_preferredAutoDevice, Qt::CaseInsensitive) == 0;
        });
        const QString id = preferred == known.cend() ? known.first() : *preferred;
        // connect() takes its target from this map, so the id must be entered before the call.
        m_discoveredPeripherals.insert(id, id);
        setConnectedDeviceId(id);
        // The central names it canonically; the map may spell it otherwise.
        std::optional<QString> pin;
        // An entry without a PIN leaves pin empty; the link then stops at the login prompt and
        // waits for one.
        for (auto it = m_autoDevices.cbegin(); it != m_autoDevices.cend(); ++it) {
            if (it.key().compare(id, Qt::CaseInsensitive) == 0) {
                pin = it.value();
                break;
            }
        }
        connect(id, pin);
        return;
    }

    // onDiscovered() needs both this flag and the scanning state before it connects by itself.
    m_isAutoScanning = true;
    setConnectionState(BleConnectionState::scanning);
    m_central.scanForPeripherals({kServiceUuid}, false);
}

void BleManager::onDiscovered(const QString &peripheralId, const std::optional<QString> &advertisedName,
                              const std::optional<QString> &peripheralName, int rssi)
{
    // The name serves only the manual list; the two searches below go by id and also accept a
    // controller that sends no name.
    const QString name = advertisedName.value_or(peripheralName.value_or(QString()));
    m_discoveredPeripherals.insert(peripheralId, peripheralId);

    if (m_sought && m_sought->id.compare(peripheralId, Qt::CaseInsensitive) == 0) {
        // Copied because stopScan() ends the search and with it m_sought. The line below needs
        // m_sought too, so both stand before that call.
        const std::optional<QString> pin = m_sought->pin;
        // Files the central's id also under the caller's spelling, so that a later connect() with
        // the same text finds it at once.
        m_discoveredPeripherals.insert(m_sought->id, peripheralId);
        stopScan();
        setConnectedDeviceId(peripheralId);
        connect(peripheralId, pin);
        return;
    }

    if (m_isAutoScanning && m_autoDevices.contains(peripheralId) && m_connectionState == BleConnectionState::scanning) {
        const std::optional<QString> pin = m_autoDevices.value(peripheralId);
        // Clears the automatic flag and leaves the scanning state, so another sighting of a known
        // controller does not start a second connection.
        stopScan();
        setConnectedDeviceId(peripheralId);
        connect(peripheralId, pin);
        return;
    }

    if (!name.startsWith(kControllerNamePrefix))
        return;
    QList<ScannedDevice> devices = m_scannedDevices;
    const ScannedDevice device{peripheralId, name, rssi};
    // One row for each id: a repeated sighting renews the name and the signal in place, so rows do
    // not jump about while the scan runs.
    auto existing = std::find_if(devices.begin(), devices.end(),
                                 [&](const ScannedDevice &d) { return d.id == peripheralId; });
    if (existing != devices.end())
        *existing = device;
    else
        devices.append(device);
    setScannedDevices(devices);
}

void BleManager::connect(const QString &deviceId, const std::optional<QString> &pin)
{
    // A scan without a connection passes through disconnected.
    stopScan();

    const std::optional<QUuid> uuid = uuidFromText(deviceId);
    // An id not seen in this run is asked of the system. What it returns is filed under the
    // caller's spelling, with the central's own id as the value.
    if (!m_discoveredPeripherals.contains(deviceId) && uuid) {
        const QStringList known = m_central.retrievePeripherals({*uuid});
        if (!known.isEmpty())
            m_discoveredPeripherals.insert(deviceId, known.first());
    }
    const auto entry = m_discoveredPeripherals.constFind(deviceId);
    // Empty when the central has no name for the device. A hyphenated UUID is then searched for if
    // the radio is on; anything else gives up the present link and ends in the error state below.
    const QString target = entry == m_discoveredPeripherals.cend() ? QString() : *entry;
    // Not seen in this run and forgotten by the system: looked for as the
    // automatic reconnection does, and the connection in use stays until
    // the new one answers.
    if (target.isEmpty() && uuid && isPoweredOn()) {
        startConnectSearch(deviceId, pin);
        return;
    }
    // Set only after the search branch has returned: a connection that stays in use during the
    // search may still need its own PIN.
    m_pendingPin = pin;

    // One controller at a time: the one left is disconnected, and what it
    // reported is not shown as the next one's.
    const bool attemptUnderWay = m_awaitingConnection && isActive(target);
    if (m_activePeripheral && !isActive(target))
        m_central.cancelPeripheralConnection(*m_activePeripheral);
    clearPeripheral();
    // Reconnecting to the same controller keeps its last readings on show; only another one's are
    // wiped.
    if (!m_readingsPeripheral.isEmpty() && m_readingsPeripheral != target)
        clearReadings();
    if (target.isEmpty()) {
        setConnectionState(BleConnectionState::error);
        return;
    }
    // The active peripheral is the central's id, against which reports are matched.
    // m_activeDeviceId keeps the caller's spelling, which deviceNotFound() gives back.
    m_activePeripheral = target;
    m_activeDeviceId = deviceId;
    // Set before the request goes out, so that even an answer given within the call finds the link
    // ready. Until onConnected() clears it, onDisconnected() ignores reports for this peripheral.
    m_awaitingConnection = true;
    setConnectionState(BleConnectionState::connecting);
    // The answer to a request still out is on its way.
    if (!attemptUnderWay)
        m_central.connectPeripheral(target);
}

void BleManager::onConnected(const QString &peripheralId)
{
    if (!isActive(peripheralId)) {
        // Came up after the link moved on: it must not stay connected.
        m_central.cancelPeripheralConnection(peripheralId);
        return;
    }
    m_awaitingConnection = false;
    // Changes owner only once the connection is up: an attempt that fails leaves the readings with
    // the controller they came from.
    m_readingsPeripheral = peripheralId;
    setConnectionState(BleConnectionState::connected);
    // The searches set this before they connect; for a direct connect() it is set here, in the
    // central's spelling.
    setConnectedDeviceId(peripheralId);
    m_central.discoverServices(peripheralId, {kServiceUuid});
}

void BleManager::onFailedToConnect(const QString &peripheralId, const QString &error)
{
    if (!isActive(peripheralId))
        return;
    qCInfo(lcLink, "could not connect to %s: %s", qPrintable(peripheralId), qPrintable(error));
    // Copied before the signals below, since a connect() started from one of them overwrites the
    // member.
    const QString deviceId = m_activeDeviceId;
    setConnectionState(BleConnectionState::error);
    clearPeripheral();
    retryAfterFailedAttempt();
    // Any other error may pass, so the device stays in the list and is not reported as missing.
    if (error != BleCentral::kNotFoundError)
        return;
    // Gone since the scan listed it: its old signal must not look live.
    QList<ScannedDevice> devices = m_scannedDevices;
    if (devices.removeIf([&](const ScannedDevice &d) { return d.id == peripheralId; }) > 0)
        setScannedDevices(devices);
    emit deviceNotFound(deviceId);
}

void BleManager::retryAfterFailedAttempt()
{
    // A controller that vanished during the attempt is searched for again,
    // as after a lost connection; a connection started since keeps its peripheral.
    if (m_autoDevices.isEmpty())
        return;
    // The task is not kept, so it cannot be cancelled; it checks when it fires instead. A scan, a
    // disconnect() or a new connection has left the error state by then, and nothing happens.
    m_scheduler.schedule(this, kReconnectDelay, [this] {
        if (m_connectionState == BleConnectionState::error && !m_activePeripheral)
            startAutoScan(m_autoDevices);
    });
}

void BleManager::onServicesDiscovered(const QString &peripheralId, const QString &error)
{
    if (!isActive(peripheralId))
        return;
    const auto services = m_central.services(peripheralId);
    // A report without an error is not enough: the controller service must really be in the list.
    if (error.isEmpty() && services && services->contains(kServiceUuid)) {
        m_central.discoverCharacteristics(peripheralId, kServiceUuid, {kRxCharUuid, kTxCharUuid});
        return;
    }
    // The peripheral stays connected; the user connects again or disconnects.
    qCInfo(lcLink, "%s offers no controller service%s%s", qPrintable(peripheralId), error.isEmpty() ? "" : ": ",
           qPrintable(error));
    setConnectionState(BleConnectionState::error);
}

void BleManager::onCharacteristicsDiscovered(const QString &peripheralId, const QBluetoothUuid &service,
                                             const QString &error)
{
    if (!isActive(peripheralId))
        return;
    const auto characteristics = m_central.characteristics(peripheralId, service);
    if (!error.isEmpty() || !characteristics) {
        setConnectionState(BleConnectionState::error);
        return;
    }
    // Copies are kept because writeToRx() later chooses the write type by RX's properties.
    for (const BleCharacteristic &c : *characteristics) {
        if (c.uuid == kRxCharUuid)
            m_rxChar = c;
        else if (c.uuid == kTxCharUuid)
            m_txChar = c;
    }
    // Both are needed: commands go out on RX, and the login reply comes in on TX. With one missing
    // the login could not be completed.
    if (m_rxChar && m_txChar)
        m_central.setNotifyValue(peripheralId, kServiceUuid, kTxCharUuid, true);
    else
        setConnectionState(BleConnectionState::error);
}

void BleManager::onNotificationStateChanged(const QBluetoothUuid &characteristic)
{
    // Whatever the error or new state: the login prompt follows either way.
    if (characteristic != kTxCharUuid)
        return;
    // A second report within the delay restarts it, so one login goes out and not two.
    m_loginTask.cancel();
    m_loginTask = m_scheduler.schedule(this, kLoginDelay, [this] {
        // The state changes even when there is nothing to send: the link then waits for
        // authenticate() or sendMasterPassword().
        setConnectionState(BleConnectionState::authenticating);
        // A master password goes before the PIN and is used up by this one login; the PIN stays
        // pending.
        if (m_pendingMasterPassword)
            writeWithResponse(CommandFormat::authMaster(*std::exchange(m_pendingMasterPassword, std::nullopt)));
        else if (m_pendingPin && !m_pendingPin->isEmpty())
            writeWithResponse(CommandFormat::auth(*m_pendingPin));
    });
}

void BleManager::onNotificationsStopped(const QString &peripheralId)
{
    if (!m_activePeripheral || *m_activePeripheral != peripheralId)
        return;
    // Without TX the link hears no login reply and no relay state: it is
    // lost, and the automatic reconnection (when on) makes a new one.
    qCWarning(lcLink, "notifications from %s stopped: the connection is given up", qPrintable(peripheralId));
    dropActiveLink();
}

void BleManager::dropActiveLink()
{
    // The caller must have checked that a peripheral is active. The id is copied because
    // onDisconnected() clears the member while still working with its argument. It is called
    // directly, so the link ends even if the central never reports it.
    const QString id = *m_activePeripheral;
    m_central.cancelPeripheralConnection(id);
    onDisconnected(id);
}

void BleManager::authenticate(const QString &pin)
{
    // Also kept for the login prompt: if RX is not known yet, the write below is dropped and the
    // login task sends this PIN instead.
    m_pendingPin = pin;
    setConnectionState(BleConnectionState::authenticating);
    writeWithResponse(CommandFormat::auth(pin));
}

void BleManager::updateAutoDevices(const QHash<QString, std::optional<QString>> &devices)
{
    // An empty map means that automatic reconnection is off, and new PINs must not turn it on;
    // startAutoScan() does that.
    if (m_autoDevices.isEmpty())
        return;
    // Before the login goes out, a PIN taken from the map follows it; a PIN
    // given for this attempt alone (typed by the user) is kept.
    const bool loginDue = m_connectionState == BleConnectionState::connecting
                          || m_connectionState == BleConnectionState::connected;
    if (m_activePeripheral && loginDue) {
        const std::optional<QString> now = pinFor(devices, *m_activePeripheral);
        // If the map said 1111 and 1111 is pending, a new 2222 replaces it. If the user typed
        // 3333, it differs from the map's 1111 and is kept. The old map is needed for this, so it
        // is replaced only afterwards.
        if (now && !now->isEmpty() && m_pendingPin == pinFor(m_autoDevices, *m_activePeripheral))
            m_pendingPin = now;
    }
    m_autoDevices = devices;
    // A search with nothing left to find would run for ever.
    if (m_autoDevices.isEmpty() && m_isAutoScanning)
        stopScan();
}

void BleManager::onDisconnected(const QString &peripheralId)
{
    // While a connect request is out, a disconnection ends an earlier
    // connection of the peripheral, not the one asked for.
    if (!isActive(peripheralId) || m_awaitingConnection)
        return;
    qCWarning(lcLink, "lost the connection to %s%s", qPrintable(peripheralId),
              m_autoDevices.isEmpty() ? "" : "; searching for it again");
    endConnection();
    // The controller asked for is still being looked for; the retry waits for that search's end.
    if (m_sought)
        setConnectionState(BleConnectionState::scanning);
    if (m_autoDevices.isEmpty())
        return;
    // By the time this fires, a scan, the search for a sought controller or a new connection has
    // moved the state on, and the retry stands down.
    m_scheduler.schedule(this, kReconnectDelay, [this] {
        if (m_connectionState == BleConnectionState::disconnected)
            startAutoScan(m_autoDevices);
    });
}

void BleManager::disconnect()
{
    m_scanStopTask.cancel();
    // With the sought controller as its only reason the scan stops; a manual scan goes on filling
    // its list.
    if (m_sought && !m_manualScanning && !m_isAutoScanning)
        m_central.stopScan();
    endConnectSearch();
    m_loginTask.cancel();
    // Emptied before the cancel below: a disconnection reported within that call would otherwise
    // schedule a new search.
    m_autoDevices.clear();
    m_pendingPin.reset();
    // What was queued for this controller must not go out after a later login, perhaps to another
    // one.
    m_commandQueue.clear();
    if (m_activePeripheral) {
        m_central.cancelPeripheralConnection(*m_activePeripheral);
        // At once, not on the central's report: what the controller sent
        // before the cancel must not arrive after it.
        endConnection();
        return;
    }
    // Reached without a link; it also ends an error state left by a failed attempt.
    setConnectionState(BleConnectionState::disconnected);
}

void BleManager::clearReadings()
{
    m_readingsPeripheral.clear();
    setPressures({0, 0, 0});
    setVoltages({0, 0, 0});
    // A sensor error belongs to the controller that reported it, so the next one starts without
    // it.
    setAdsOk(true);
    setRelayStates({false, false, false, false});
    setHoldState(HoldState{});
    setCalibrations(defaultCalibrations());
}

// --- Writes and the queue ---------------------------------------------------

void BleManager::writeWithResponse(const QString &command)
{
    writeToRx(command, true);
}

void BleManager::writeWithoutResponse(const QString &command)
{
    // Each new command gets a repeat of its own: a mark left by an earlier OFF would make
    // onWriteFailed() take this one for the repeat and give up.
    m_repeatedOffs.remove(command);
    // Before the login the command is dropped, not kept. What has to wait goes through enqueue().
    if (m_connectionState != BleConnectionState::authenticated)
        return;
    writeToRx(command, false);
}

void BleManager::writeToRx(const QString &command, bool preferResponse)
{
    // Without a peripheral or its RX the command is lost without a report, which is why
    // sendMasterPassword() holds its text back while the link is being set up.
    if (!m_activePeripheral || !m_rxChar)
        return;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(command);
    // Text with an unpaired surrogate has no UTF-8 form; nothing is written rather than a changed
    // PIN or password.
    if (encoder.hasError())
        return;
    BleWriteType type;
    // The preference gives way to what RX offers. Logins ask for a response, so that a failed
    // write is noticed and the link does not wait for an answer that cannot come.
    if (preferResponse)
        type = (m_rxChar->properties & BleProperty::kWrite) ? BleWriteType::withResponse
                                                            : BleWriteType::withoutResponse;
    else
        type = (m_rxChar->properties & BleProperty::kWriteWithoutResponse) ? BleWriteType::withoutResponse
                                                                           : BleWriteType::withResponse;
    qCDebug(lcLink, "> %s", qPrintable(CommandFormat::redacted(command)));
    m_central.writeValue(*m_activePeripheral, kServiceUuid, kRxCharUuid, bytes, type);
}

void BleManager::onWriteFailed(const QString &peripheralId, const QByteArray &value)
{
    if (!m_activePeripheral || *m_activePeripheral != peripheralId)
        return;
    // An OFF is idempotent and a lost one leaves a valve open: it goes once
    // more, past the login gate. Other commands are not repeated.
    const QString command = QString::fromUtf8(value);
    qCInfo(lcLink, "a write to %s failed: %s", qPrintable(peripheralId), qPrintable(CommandFormat::redacted(command)));
    // A login the controller never got is never answered: waiting would
    // leave the link authenticating for good.
    if (CommandFormat::isLogin(command) && m_connectionState == BleConnectionState::authenticating) {
        qCInfo(lcLink, "the login to %s could not be written: the connection is given up", qPrintable(peripheralId));
        dropActiveLink();
        return;
    }
    // The first failure of an OFF finds no mark, sets one and writes again. If that write fails
    // too, remove() finds the mark, clears it and stops here, so a dead link is not written to
    // without end.
    if (!CommandFormat::isRelayOff(command) || m_repeatedOffs.remove(command))
        return;
    m_repeatedOffs.insert(command);
    // Goes straight to writeToRx(): writeWithoutResponse() would clear the mark just set and hold
    // the OFF back without a login.
    writeToRx(command, false);
}

void BleManager::enqueue(const QString &command)
{
    m_commandQueue.append(command);
}

void BleManager::flushNextQueuedCommand()
{
    // Commands queued before the login wait here and then leave in the order they came.
    if (m_connectionState != BleConnectionState::authenticated || m_commandQueue.isEmpty())
        return;
    // Taken out before it is written, so a failed write does not put it back in the queue.
    writeWithoutResponse(m_commandQueue.takeFirst());
}

void BleManager::calibrateZero(int sensor)
{
    enqueue(CommandFormat::calibrateZero(sensor));
}

void BleManager::calibrateSpan(int sensor, float referencePsi)
{
    // m_calibrations does not change here; it follows the controller's CAL: line.
    enqueue(CommandFormat::calibrateSpan(sensor, referencePsi));
}

void BleManager::calibrateReset(int sensor)
{
    enqueue(CommandFormat::calibrateReset(sensor));
}

void BleManager::holdOn(float frontPsi, float rearPsi)
{
    // Only queued at this point. holdRequested tells of the wish, while m_holdState waits for the
    // controller's H: line.
    enqueue(CommandFormat::holdOn(frontPsi, rearPsi));
    emit holdRequested();
}

void BleManager::holdOff()
{
    enqueue(CommandFormat::kHoldOff);
}

void BleManager::saveCalibration()
{
    enqueue(CommandFormat::kCalSave);
}

void BleManager::requestCalibration()
{
    enqueue(CommandFormat::kCalGet);
}

void BleManager::sendMasterPassword(const QString &password)
{
    // Typed while the connection is still being set up (its services not yet
    // found): sent at the login prompt instead of dropped unheard.
    if (m_activePeripheral && !m_rxChar) {
        // If the connection ends first, clearPeripheral() drops the password, so it does not reach
        // the next controller.
        m_pendingMasterPassword = password;
        return;
    }
    writeWithResponse(CommandFormat::authMaster(password));
}

void BleManager::sendNewPin(const QString &newPin)
{
    // Skips the queue and needs a finished login: before that, writeWithoutResponse() drops it.
    writeWithoutResponse(CommandFormat::setPin(newPin));
}

void BleManager::switchRelays(DriveControl control, bool on)
{
    // Written at once and not queued: an OFF waiting behind calibration commands would leave a
    // valve open longer. The relay states shown follow the controller's R: line, not this call.
    writeWithoutResponse(on ? CommandFormat::relayOn(control) : CommandFormat::relayOff(control));
    emit relaysSwitched(control, on);
}

// --- Decoding ---------------------------------------------------------------

void BleManager::onValueUpdated(const std::optional<QByteArray> &value, const QString &error)
{
    if (!error.isEmpty() || !value)
        return;
    if (const std::optional<QString> line = LineParser::lineFromNotification(*value))
        handleControllerLine(*line);
}

void BleManager::handleControllerLine(const QString &line)
{
    if (line.startsWith(u"P:")) {
        const QStringView rest = QStringView(line).sliced(2);
        // A sensor error changes the flag alone; the last pressures stay as they were.
        if (rest == u"ERR") {
            setAdsOk(false);
            return;
        }
        // Anything but three numbers is ignored, and neither the pressures nor the flag changes.
        const auto values = LineParser::parseFloats(rest);
        if (!values || values->size() != 3)
            return;
        setAdsOk(true);
        setPressures(*values);
        return;
    }
    // P: and V: lines return before the status is set, so the stream of readings does not push the
    // last message away.
    if (line.startsWith(u"V:")) {
        const auto values = LineParser::parseFloats(QStringView(line).sliced(2));
        if (values && values->size() == 3)
            setVoltages(*values);
        return;
    }

    // Observers see every other line, also a repeated one.
    setStatusMessage(line);

    // The status is already published, so observers see the line before its effects. A line that
    // matches nothing below remains just a status.
    if (line == u"AUTH_OK")
        handleLoginReply(Credential::pin, true);
    else if (line == u"MASTER_AUTH_OK")
        handleLoginReply(Credential::masterPassword, true);
    else if (line == u"AUTH_FAIL")
        handleLoginReply(Credential::pin, false);
    else if (line == u"MASTER_AUTH_FAIL")
        handleLoginReply(Credential::masterPassword, false);
    else if (line.startsWith(u"R:"))
        handleRelayLine(QStringView(line).sliced(2));
    else if (line.startsWith(u"CAL:"))
        handleCalibrationLine(QStringView(line).sliced(4));
    else if (line == u"CAL_SAVED")
        setCalSavedCounter(m_calSavedCounter + 1);
    else if (line.startsWith(u"H:"))
        handleHoldLine(QStringView(line).sliced(2));
}

void BleManager::handleLoginReply(Credential credential, bool accepted)
{
    // Emitted before the state changes, so slots still see the state in which the login was sent.
    emit loginAnswered(credential, accepted);
    if (!accepted) {
        qCInfo(lcLink, "the controller refused the login");
        // A refused PIN is forgotten and not sent again at the next prompt. The link itself stays
        // up, so another login can be tried on it.
        m_pendingPin.reset();
        setConnectionState(BleConnectionState::connected);
        return;
    }
    setConnectionState(BleConnectionState::authenticated);
    // Asks the controller for its present state after each login. The requests join the end of the
    // queue, behind commands that waited for the login.
    m_commandQueue.append({CommandFormat::kStatus, CommandFormat::kCalGet, CommandFormat::kHoldGet});
}

void BleManager::handleRelayLine(QStringView rest)
{
    // Counted in characters (code points), not UTF-16 units.
    const QList<uint> chars = rest.toUcs4();
    // A short line is dropped whole, so the relays are never updated in part; characters beyond
    // the last relay are ignored.
    if (chars.size() < kRelayCount)
        return;
    QList<bool> states;
    // Anything but 1 counts as off: with four relays, R:1001 gives on, off, off, on.
    for (int i = 0; i < kRelayCount; ++i)
        states.append(chars[i] == u'1');
    setRelayStates(states);
}

void BleManager::handleCalibrationLine(QStringView rest)
{
    // Expects a sensor index and its values with a colon between them. Empty pieces are skipped,
    // so a line with an index alone gives one piece and is dropped.
    const QList<QStringView> pieces = rest.split(u':', Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return;
    const std::optional<qint64> index = LineParser::parseInteger(pieces[0]);
    // Checked before the index is used on the list below, which it could otherwise overrun.
    if (!index || *index < 0 || *index >= kSensorCount)
        return;
    const auto values = LineParser::parseFloats(pieces[1]);
    if (!values || values->size() != 2)
        return;
    // Changed in a copy and published whole, so the other sensors keep their values and one signal
    // goes out.
    QList<SensorCal> calibrations = m_calibrations;
    calibrations[*index] = SensorCal{values->at(0), values->at(1)};
    setCalibrations(calibrations);
}

void BleManager::handleHoldLine(QStringView rest)
{
    // Both mean that no hold is running, and the targets go back to their defaults; E also sets
    // the error flag.
    if (rest == u"0" || rest == u"E") {
        HoldState stopped;
        stopped.error = rest == u"E";
        setHoldState(stopped);
        return;
    }
    if (!rest.startsWith(u"1,"))
        return;
    const auto values = LineParser::parseFloats(rest.sliced(2));
    if (!values || values->size() != 2)
        return;
    // Built from a fresh HoldState, so an error reported earlier does not cling to the new hold.
    // The first number is the front target, the second the rear.
    HoldState holding;
    holding.active = true;
    holding.frontPsi = values->at(0);
    holding.rearPsi = values->at(1);
    setHoldState(holding);
}

// --- Published state --------------------------------------------------------

void BleManager::setConnectionState(BleConnectionState state)
{
    // Only a change is logged, but the signal goes out each time, also when the same state is set
    // again.
    if (state != m_connectionState)
        qCDebug(lcLink) << "connection state" << BleConnection::rawValue(state);
    m_connectionState = state;
    emit connectionStateChanged();
}

void BleManager::setStatusMessage(const QString &message)
{
    // Not compared with the old text: a controller that sends the same line twice is heard twice.
    m_statusMessage = message;
    emit statusMessageChanged();
}

void BleManager::setRelayStates(const QList<bool> &states)
{
    m_relayStates = states;
    emit relayStatesChanged();
}

void BleManager::setPressures(const QList<float> &pressures)
{
    m_pressures = pressures;
    emit pressuresChanged();
}

void BleManager::setVoltages(const QList<float> &voltages)
{
    m_voltages = voltages;
    emit voltagesChanged();
}

void BleManager::setAdsOk(bool ok)
{
    m_adsOk = ok;
    emit adsOkChanged();
}

void BleManager::setCalibrations(const QList<SensorCal> &calibrations)
{
    m_calibrations = calibrations;
    emit calibrationsChanged();
}

void BleManager::setHoldState(const HoldState &state)
{
    m_holdState = state;
    emit holdStateChanged();
}

void BleManager::setCalSavedCounter(int counter)
{
    // A growing number lets an observer tell a second save from the first by the value alone.
    m_calSavedCounter = counter;
    emit calSavedCounterChanged();
}

void BleManager::setScannedDevices(const QList<ScannedDevice> &devices)
{
    m_scannedDevices = devices;
    emit scannedDevicesChanged();
}

void BleManager::setConnectedDeviceId(const QString &id)
{
    // Ending a connection does not clear this, so afterwards it still names the controller last
    // connected to.
    m_connectedDeviceId = id;
    emit connectedDeviceIdChanged();
}

void BleManager::setManualScanning(bool scanning)
{
    // Kept apart from the connection state, because a manual scan can run while a controller stays
    // connected.
    m_manualScanning = scanning;
    emit manualScanningChanged();
}
