#pragma once

#include "link/BleManager.h"
#include "platform/BleCentral.h"

#include <QHash>
#include <QObject>

#include <memory>

/// The console tool's scan mode: runs one manual scan of the link and
/// reports each controller it lists, with its identifier and signal
/// strength, when first seen and whenever the strength changes; its first
/// line names the adapter it scans on.
class ConsoleScan : public QObject
{
    Q_OBJECT

public:
    /// Builds its own link on \a central and \a scheduler; both must outlive the scan.
    ConsoleScan(BleCentral &central, Scheduler &scheduler, QObject *parent = nullptr);
    ~ConsoleScan() override;

    BleManager &link() const { return *m_link; }

    /// Starts the scan once the radio is on (at once if it is).
    void start();

    /// One listed controller as a line: identifier, strength, name.
    static QString describe(const ScannedDevice &device);
    /// "-60 dBm", or "rssi=unknown" when the radio measured none.
    static QString signalText(int rssi);

signals:
    /// One line for the user.
    void output(const QString &line);
    /// The scan ended (after the link's scan time); \a count controllers were listed.
    void finished(int count);

private:
    void onScannedDevices();
    void onConnectionState();

    BleCentral &m_central;
    std::unique_ptr<BleManager> m_link;
    QHash<QString, int> m_reported; // identifier -> last reported strength
    bool m_waitingForRadio = false;
    bool m_scanning = false;
};
