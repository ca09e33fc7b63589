#pragma once

#include "AirSystem.h"
#include "ControllerNvStore.h"
#include "HoldRegulator.h"
#include "SimulatorSettings.h"
#include "model/Records.h"
#include "platform/Scheduler.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>

/// Stands in for the air-suspension controller's firmware: answers the line
/// protocol, drives a simulated air system with its relays, reports its
/// sensors through the working calibration and runs the automatic hold.
///
/// Nothing but a login is obeyed before a successful login, and lines are
/// sent only while a session is open. Everything runs on the scheduler, so a
/// virtual clock gives the same result every run.
class ControllerSimulator : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPhysicsStep{50};
    static constexpr std::chrono::milliseconds kStreamInterval{250};
    static constexpr std::chrono::milliseconds kRelayReportInterval{1000};
    /// A span needs at least this much signal above the zero point.
    static constexpr float kMinSpanVolts = 0.1f;
    static constexpr int kPinLength = 4;
    /// A killed app loses at most this much of the air's story.
    static constexpr std::chrono::milliseconds kAirStoreInterval{30000};

    /// \a scheduler and \a store must outlive the simulator. The PIN and the
    /// calibration come from \a store when it holds them, else from the
    /// factory settings.
    /// The air comes from \a store too, with the leaks applied over the time
    /// since it was stored; it is stored again every kAirStoreInterval and
    /// when the simulator ends.
    ControllerSimulator(Scheduler &scheduler, ControllerNvStore &store, const SimulatorSettings &settings = {},
                        QObject *parent = nullptr);
    ~ControllerSimulator() override;

    /// One command as written to RX, without terminator.
    void receive(const QString &command);
    /// The commands in one value written to RX: each of its lines (a
    /// terminal's line ends tolerated), empty lines left out.
    static QStringList commandsInWrite(const QByteArray &value);
    /// The TX notification that carries \a line: one line per notification.
    static QByteArray notificationValue(const QString &line) { return line.toUtf8() + '\n'; }
    /// Open: a central is connected and subscribed. Closing logs out and
    /// releases the relays held by hand.
    void setSessionOpen(bool open);
    /// Fault switch: the pressure converter stops answering.
    void setConverterFailed(bool failed);

    bool isSessionOpen() const { return m_sessionOpen; }
    bool isLoggedIn() const { return m_loggedIn; }
    QString pin() const { return m_pin; }
    /// Relays R1..R4 as energised now.
    std::array<bool, 4> relays() const { return m_relays; }
    /// The working calibration (A0, A1, A2).
    QList<SensorCal> calibrations() const { return m_calibrations; }
    const AirSystem &air() const { return m_air; }
    /// Pressure at \a sensor as the controller measures it, psi.
    float measuredPressure(int sensor) const;
    const HoldRegulator &hold() const { return m_hold; }

signals:
    /// One line notified on TX, without terminator.
    void lineOut(const QString &line);

private:
    void send(const QString &line);
    void handleCommand(const QString &command);
    bool handleLogin(const QString &command);
    bool handleRelay(const QString &command);
    bool handleCalibration(const QString &command);
    bool handleHold(const QString &command);

    void logIn();
    void logOut();
    void tick();
    void streamValues();
    void applyRelays(const std::array<bool, 4> &relays);
    void stopHold(const QString &line);
    void setCalibration(int sensor, float zeroV, float psiPerV);

    QString relayLine() const;
    QString calibrationLine(int sensor) const;
    QString holdLine() const;
    QString statusLine() const;

    Scheduler &m_scheduler;
    ControllerNvStore &m_store;
    SimulatorSettings m_settings;
    AirSystem m_air;
    HoldRegulator m_hold;

    QString m_pin;
    QList<SensorCal> m_calibrations;
    bool m_sessionOpen = false;
    bool m_loggedIn = false;
    bool m_converterFailed = false;
    bool m_holdError = false;
    std::array<bool, 4> m_relays{};
    TaskHandle m_streamTask;
    TaskHandle m_relayReportTask;
};
