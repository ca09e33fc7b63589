/*
 * Drives one controller connection from typed commands and prints what happens on it. start()
 * scans, onScannedDevices() picks a device from the list and hands it to the link's automatic
 * connection, and onConnectionState() follows the login and notices a scan that found nothing.
 * Typed text enters through send(), which echoes it, notes relay switches and picks the write path
 * with routeFor(). The flags m_waitingForRadio, m_scanning and m_connectStarted tell the signal
 * handlers which of these phases they are in, so they have to change before the link calls that
 * may emit signals.
 */
#include "ConsoleSession.h"

#include "ConsoleScan.h"
#include "link/CommandFormat.h"
#include "model/DisplayNumber.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {
constexpr int kPsiDecimals = DisplayNumber::kPsiDecimals;
constexpr int kVoltDecimals = DisplayNumber::kVoltDecimals;

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

ConsoleSession::ConsoleSession(BleCentral &central, Scheduler &scheduler, const Options &options, QObject *parent)
    : QObject(parent), m_central(central), m_options(options)
{
    // Listening before the link exists prints each line ahead of the state it changes.
    connect(&m_central, &BleCentral::valueUpdated, this,
            [this](const QString &, const QBluetoothUuid &, const std::optional<QByteArray> &value,
                   const QString &error) { onValue(value, error); });
    m_link = std::make_unique<BleManager>(central, scheduler);
    watchLink();
    connect(&m_central, &BleCentral::adapterChanged, this, [this] {
        const QString name = m_central.adapterName();
        emit output(QStringLiteral("adapter=") + (name.isEmpty() ? QStringLiteral("none") : name));
    });
    // Acts only while start() is waiting: a radio switched off and on later in the session does
    // not begin another manual scan here.
    connect(&m_central, &BleCentral::stateChanged, this, [this] {
        if (m_waitingForRadio && m_central.state() == CentralState::poweredOn)
            start();
    });
}

ConsoleSession::~ConsoleSession() = default;

void ConsoleSession::start()
{
    // Printed on the first call only. The repeated call after waiting for the radio skips it,
    // since adapter changes print through their own handler.
    if (!m_waitingForRadio && !m_central.adapterName().isEmpty())
        emit output(QStringLiteral("adapter=") + m_central.adapterName());
    if (m_central.state() != CentralState::poweredOn) {
        if (!m_waitingForRadio)
            emit output(QStringLiteral("waiting for the Bluetooth radio"));
        m_waitingForRadio = true;
        return;
    }
    m_waitingForRadio = false;
    m_connectStarted = false;
    // Both flags are set before startScan(), so any signal emitted during that call already finds
    // them right.
    m_scanning = true;
    m_link->startScan();
}

void ConsoleSession::send(const QString &typed)
{
    const QString command = typed.trimmed();
    if (command.isEmpty())
        return;
    // Only the echo is redacted, as a typed line can hold a PIN; the write below uses the full
    // command. Echoing first puts the line ahead of whatever the command causes.
    emit output(QStringLiteral("> ") + CommandFormat::redacted(command));
    trackRelay(command);
    switch (routeFor(command)) {
    case Route::login:
        // With "AUTH:" as the prefix, "AUTH:1234" keeps "1234", the bare PIN that authenticate()
        // is given. A second login typed before the first is settled replaces the stored PIN.
        m_typedPin = command.mid(CommandFormat::kAuthPrefix.size());
        m_link->authenticate(*m_typedPin);
        break;
    case Route::withResponse:
        m_link->writeWithResponse(command);
        break;
    case Route::withoutResponse:
        m_link->writeWithoutResponse(command);
        break;
    case Route::queued:
        m_link->enqueue(command);
        break;
    }
}

void ConsoleSession::trackRelay(const QString &command)
{
    const std::optional<CommandFormat::RelaySwitch> relay = CommandFormat::parseRelaySwitch(command);
    if (!relay)
        return;
    // Removing first keeps a selector in the list at most once, so ON typed twice still leads to
    // one OFF at the end. Selectors are matched as whole strings: with "13" held, switching "1"
    // off leaves "13" listed.
    m_heldSelectors.removeAll(relay->selector);
    if (relay->on)
        m_heldSelectors.append(relay->selector);
}

int ConsoleSession::releaseRelays()
{
    // A copy, because send() below runs trackRelay(), which edits m_heldSelectors while the loop
    // is still going through the selectors.
    QStringList selectors = m_heldSelectors;
    const QList<bool> reported = m_link->relayStates();
    for (qsizetype i = 0; i < reported.size(); ++i) {
        // The report counts from 0 and the selectors from 1, so index 2 is relay "3".
        const QString single = QString::number(i + 1);
        // A combined selector typed as held covers its relays already.
        const bool covered = std::any_of(selectors.cbegin(), selectors.cend(),
                                         [&single](const QString &s) { return s.contains(single); });
        // With "13" held and relays 1, 2 and 3 reported on, only "2" is added: the OFFs go to "13"
        // and "2", and the result is 2.
        if (reported.at(i) && !covered)
            selectors.append(single);
    }
    for (const QString &selector : std::as_const(selectors))
        send(CommandFormat::relaySwitch(selector, false));
    return int(selectors.size());
}

// The first matching test decides, and the prefixes are compared case-sensitively. Only the login
// route also remembers the PIN for reconnecting; a command that matches no test goes through the
// link's queue.
ConsoleSession::Route ConsoleSession::routeFor(const QString &command)
{
    if (command.startsWith(CommandFormat::kAuthPrefix))
        return Route::login;
    if (command.startsWith(CommandFormat::kAuthMasterPrefix))
        return Route::withResponse;
    if (command.startsWith(CommandFormat::kSetPinPrefix) || CommandFormat::isRelayCommand(command))
        return Route::withoutResponse;
    return Route::queued;
}

// One digit per relay in list order with no separator: on, off, on gives "101".
QString ConsoleSession::describe(const QList<bool> &relays)
{
    QString text;
    for (bool on : relays)
        text.append(on ? u'1' : u'0');
    return text;
}

QString ConsoleSession::describe(const QList<float> &values, int decimals)
{
    QStringList parts;
    for (float value : values)
        parts.append(DisplayNumber::fixed(value, decimals));
    return parts.join(u',');
}

QString ConsoleSession::describe(const QList<SensorCal> &calibrations)
{
    QStringList parts;
    for (const SensorCal &cal : calibrations)
        parts.append(DisplayNumber::fixed(cal.zeroV, 4) + QStringLiteral(" V/") + DisplayNumber::fixed(cal.psiPerV, 3)
                     + QStringLiteral(" psi/V"));
    return parts.join(QStringLiteral("; "));
}

QString ConsoleSession::describe(const HoldState &hold)
{
    // An active hold prints its two pressures whatever the error flag says; the flag only chooses
    // between the two "off" texts.
    if (hold.active)
        return QStringLiteral("on %1,%2").arg(DisplayNumber::psi(hold.frontPsi), DisplayNumber::psi(hold.rearPsi));
    return hold.error ? QStringLiteral("off, stopped by the controller") : QStringLiteral("off");
}

QString ConsoleSession::describe(const QList<ScannedDevice> &devices)
{
    QStringList parts;
    for (const ScannedDevice &device : devices)
        parts.append(QStringLiteral("%1 \"%2\" %3").arg(device.id, device.name, ConsoleScan::signalText(device.rssi)));
    return parts.join(QStringLiteral("; "));
}

void ConsoleSession::watchLink()
{
    // Builds the handler for one published value. The text function runs when the signal fires, so
    // the line shows what the link holds at that moment. The name is kept as a bare pointer, which
    // is why callers have to pass string literals or others that live as long as the connection.
    const auto report = [this](const char *name, auto text) {
        return [this, name, text] { emit output(QLatin1String(name) + u'=' + text()); };
    };
    BleManager *link = m_link.get();
    connect(link, &BleManager::connectionStateChanged, this,
            report("connectionState", [link] { return BleConnection::rawValue(link->connectionState()); }));
    connect(link, &BleManager::statusMessageChanged, this,
            report("statusMessage", [link] { return link->statusMessage(); }));
    connect(link, &BleManager::relayStatesChanged, this,
            report("relayStates", [link] { return describe(link->relayStates()); }));
    connect(link, &BleManager::pressuresChanged, this,
            report("pressures", [link] { return describe(link->pressures(), kPsiDecimals); }));
    connect(link, &BleManager::voltagesChanged, this,
            report("voltages", [link] { return describe(link->voltages(), kVoltDecimals); }));
    connect(link, &BleManager::adsOkChanged, this, report("adsOk", [link] { return yesNo(link->adsOk()); }));
    connect(link, &BleManager::calibrationsChanged, this,
            report("calibrations", [link] { return describe(link->calibrations()); }));
    connect(link, &BleManager::holdStateChanged, this,
            report("holdState", [link] { return describe(link->holdState()); }));
    connect(link, &BleManager::calSavedCounterChanged, this,
            report("calSavedCounter", [link] { return QString::number(link->calSavedCounter()); }));
    connect(link, &BleManager::scannedDevicesChanged, this,
            report("scannedDevices", [link] { return describe(link->scannedDevices()); }));
    connect(link, &BleManager::connectedDeviceIdChanged, this,
            report("connectedDeviceId", [link] { return link->connectedDeviceId(); }));

    // Connected after the reporting handlers because Qt calls slots in connection order: the new
    // list or state is printed before the session acts on it and causes further changes.
    connect(link, &BleManager::scannedDevicesChanged, this, &ConsoleSession::onScannedDevices);
    connect(link, &BleManager::connectionStateChanged, this, &ConsoleSession::onConnectionState);
}

void ConsoleSession::onScannedDevices()
{
    // Lists that arrive after a device was picked must not start a second connection; start()
    // clears the flag.
    if (m_connectStarted)
        return;
    for (const ScannedDevice &device : m_link->scannedDevices()) {
        // Case does not matter in the identifier given by the user. Without one, the first entry
        // of the list is taken.
        if (m_options.deviceId && device.id.compare(*m_options.deviceId, Qt::CaseInsensitive) != 0)
            continue;
        // The flags change before stopScan(): should that call report the link as disconnected,
        // onConnectionState() must not take it for a scan that found nothing.
        m_connectStarted = true;
        m_scanning = false;
        m_deviceId = device.id;
        // As the app does for a saved controller: a lost link is found,
        // connected and logged in again by the link itself.
        m_link->stopScan();
        m_link->startAutoScan({{device.id, m_options.pin}});
        return;
    }
}

void ConsoleSession::onConnectionState()
{
    const BleConnectionState state = m_link->connectionState();
    // The reconnection after a loss logs in with the PIN that worked, not
    // with a refused --pin or none.
    if (state == BleConnectionState::authenticated && m_typedPin) {
        // The exchange empties m_typedPin as it hands the PIN over, so a later automatic login
        // does not come through here again. The link keeps its own device entry, which needs the
        // new PIN too.
        m_options.pin = std::exchange(m_typedPin, std::nullopt);
        m_link->updateAutoDevices({{m_deviceId, m_options.pin}});
    } else if (state == BleConnectionState::disconnected || state == BleConnectionState::error) {
        // A PIN that did not log in is dropped here, or a later login with another PIN would store
        // it as the one that worked.
        m_typedPin.reset();
    }
    // The manual scan ended by its time limit without finding the controller.
    if (m_scanning && !m_connectStarted && m_link->connectionState() == BleConnectionState::disconnected) {
        // Clearing the flag keeps the message to one per scan, however many disconnected states
        // follow.
        m_scanning = false;
        emit output(m_options.deviceId ? QStringLiteral("! controller %1 not found").arg(*m_options.deviceId)
                                       : QStringLiteral("! no controller found"));
    }
}

void ConsoleSession::onValue(const std::optional<QByteArray> &value, const QString &error)
{
    if (!error.isEmpty() || !value)
        return;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode() returns a lazy object, and the conversion to QString does the actual decoding, so
    // hasError() can be asked only after this line.
    const QString text = decoder.decode(*value);
    if (decoder.hasError()) {
        // Shown as hex so that the exact bytes stay visible: 0xff 0x41 prints as "ff 41".
        emit output(QStringLiteral("< (not UTF-8: %1)").arg(QString::fromLatin1(value->toHex(' '))));
        return;
    }
    emit output(QStringLiteral("< ") + text.trimmed());
}
