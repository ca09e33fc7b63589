/*
 * Runs one scan through a link of its own and turns that link's change signals into output lines.
 * start() either waits for the radio's state change or begins at once; onScannedDevices() then
 * prints what is new or changed, and onConnectionState() closes with the total when the link
 * leaves the scanning state. The m_reported table serves both as the filter against repeated lines
 * and as the source of the total.
 */
#include "ConsoleScan.h"

#include "platform/BleCentral.h"

ConsoleScan::ConsoleScan(BleCentral &central, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_central(central), m_link(std::make_unique<BleManager>(central, scheduler))
{
    connect(m_link.get(), &BleManager::scannedDevicesChanged, this, &ConsoleScan::onScannedDevices);
    connect(m_link.get(), &BleManager::connectionStateChanged, this, &ConsoleScan::onConnectionState);
    connect(&m_central, &BleCentral::stateChanged, this, [this] {
        if (m_waitingForRadio && m_central.state() == CentralState::poweredOn)
            start();
    });
}

ConsoleScan::~ConsoleScan() = default;

void ConsoleScan::start()
{
    if (m_central.state() != CentralState::poweredOn) {
        if (!m_waitingForRadio)
            emit output(QStringLiteral("waiting for the Bluetooth radio"));
        m_waitingForRadio = true;
        return;
    }
    m_waitingForRadio = false;
    m_reported.clear();
    m_link->startScan();
    // The link is asked, not assumed, to be scanning: this flag is what lets onConnectionState()
    // take the next state change for the end.
    m_scanning = m_link->connectionState() == BleConnectionState::scanning;
    if (!m_scanning)
        return;
    const QString adapter = m_central.adapterName();
    emit output(QStringLiteral("scanning for %1 s").arg(BleManager::kManualScanDuration.count() / 1000)
                + (adapter.isEmpty() ? QString() : QStringLiteral(" on ") + adapter));
}

QString ConsoleScan::describe(const ScannedDevice &device)
{
    return QStringLiteral("%1  %2  %3").arg(device.id, signalText(device.rssi).rightJustified(8), device.name);
}

QString ConsoleScan::signalText(int rssi)
{
    return BleRssi::isKnown(rssi) ? QStringLiteral("%1 dBm").arg(rssi) : QStringLiteral("rssi=unknown");
}

void ConsoleScan::onScannedDevices()
{
    const QList<ScannedDevice> devices = m_link->scannedDevices();
    for (const ScannedDevice &device : devices) {
        const auto it = m_reported.constFind(device.id);
        // The list arrives whole each time, so strengths of -60, -60 and -58 for one device print
        // two lines.
        if (it != m_reported.cend() && *it == device.rssi)
            continue;
        m_reported.insert(device.id, device.rssi);
        emit output(describe(device));
    }
}

void ConsoleScan::onConnectionState()
{
    if (!m_scanning || m_link->connectionState() == BleConnectionState::scanning)
        return;
    // Cleared before the signals go out, so a further state change cannot report the end twice.
    m_scanning = false;
    emit output(QStringLiteral("%1 controller(s) found").arg(m_reported.size()));
    emit finished(int(m_reported.size()));
}
