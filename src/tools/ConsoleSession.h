#pragma once

#include "link/BleManager.h"
#include "platform/BleCentral.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

/// The console tool's logic: finds the controller, logs in through the link,
/// reports every controller line ("< " + line) and every change of the
/// link's published state ("name=value"), and of the adapter in use
/// ("adapter=hci1"), one per output line, and sends typed commands by the
/// path the app would use for them.
class ConsoleSession : public QObject
{
    Q_OBJECT

public:
    /// How a typed command is written.
    enum class Route { login, withResponse, withoutResponse, queued };

    struct Options
    {
        /// PIN for the automatic login; none: wait for a typed "AUTH:".
        std::optional<QString> pin;
        /// Identifier of the controller; none: the first one the scan lists.
        std::optional<QString> deviceId;
    };

    /// Builds its own link on \a central and \a scheduler; both must outlive the session.
    ConsoleSession(BleCentral &central, Scheduler &scheduler, const Options &options, QObject *parent = nullptr);
    ~ConsoleSession() override;

    BleManager &link() const { return *m_link; }

    /// Starts the scan once the radio is on (at once if it is); the
    /// connection follows once the controller is listed, and a lost one is
    /// made again (and logged in with the PIN that logged in last, typed or
    /// given) by itself.
    void start();
    /// Sends one typed command (surrounding white space removed; empty ones are skipped).
    void send(const QString &typed);
    /// Before quitting: sends the OFF of every relay selector switched on by
    /// a typed command and not switched off since, and of every relay the
    /// controller still reports on. Returns how many OFFs were written.
    int releaseRelays();

    static Route routeFor(const QString &command);

    static QString describe(const QList<bool> &relays);
    static QString describe(const QList<float> &values, int decimals);
    static QString describe(const QList<SensorCal> &calibrations);
    static QString describe(const HoldState &hold);
    static QString describe(const QList<ScannedDevice> &devices);

signals:
    /// One line for the user.
    void output(const QString &line);

private:
    void watchLink();
    void onScannedDevices();
    void onConnectionState();
    void onValue(const std::optional<QByteArray> &value, const QString &error);
    void trackRelay(const QString &command);

    BleCentral &m_central;
    std::unique_ptr<BleManager> m_link;
    Options m_options;
    // Relay selectors ("1", "13", ...) typed with ":ON" and not yet with ":OFF".
    QStringList m_heldSelectors;
    QString m_deviceId;
    // A PIN typed with "AUTH:", until the controller accepts or the connection ends.
    std::optional<QString> m_typedPin;
    bool m_connectStarted = false;
    bool m_scanning = false;
    bool m_waitingForRadio = false;
};
