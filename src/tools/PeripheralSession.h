#pragma once

#include <QObject>
#include <QString>

class BlueZPeripheral;
class ControllerSimulator;

/// The simulated controller behind a real peripheral: each value a central
/// writes to RX goes to the simulator, each line the simulator sends goes
/// out as one TX notification, and a session is open while a central is
/// connected with notifications on. Tells every event as one output line:
/// "< COMMAND" received (secrets as "****"), "> LINE" sent, and state lines
/// "adapter=hci0", "advertising=NAME" or "advertising=off",
/// "connected=ADDRESS", "disconnected", "notify=on" or "notify=off".
class PeripheralSession : public QObject
{
    Q_OBJECT

public:
    /// \a peripheral and \a simulator must outlive the session.
    PeripheralSession(BlueZPeripheral &peripheral, ControllerSimulator &simulator, QObject *parent = nullptr);

    /// The line naming the adapter in use; the peripheral must have started.
    void announceAdapter();

signals:
    void output(const QString &line);

private:
    void updateSession();

    BlueZPeripheral &m_peripheral;
    ControllerSimulator &m_simulator;
};
