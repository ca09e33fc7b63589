/*
 * Joins a Bluetooth peripheral to the controller simulator in both directions and prints each
 * event as it passes. Written bytes are split into commands for the simulator, and its lines go
 * back as notifications. Changes of connection or notification state lead to updateSession(),
 * which works out from the peripheral whether the simulator's session should be open, so no copy
 * of that state is kept here.
 */
#include "PeripheralSession.h"

#include "link/CommandFormat.h"
#include "platform/BlueZPeripheral.h"
#include "sim/ControllerSimulator.h"

PeripheralSession::PeripheralSession(BlueZPeripheral &peripheral, ControllerSimulator &simulator, QObject *parent)
    : QObject(parent), m_peripheral(peripheral), m_simulator(simulator)
{
    connect(&peripheral, &BlueZPeripheral::written, this, [this](const QByteArray &value) {
        // One write can hold several commands. Each is printed before the simulator receives it,
        // so its line stands above the replies it causes.
        for (const QString &command : ControllerSimulator::commandsInWrite(value)) {
            emit output(QStringLiteral("< ") + CommandFormat::redacted(command));
            m_simulator.receive(command);
        }
    });
    connect(&simulator, &ControllerSimulator::lineOut, this, [this](const QString &line) {
        emit output(QStringLiteral("> ") + line);
        m_peripheral.notify(ControllerSimulator::notificationValue(line));
    });
    connect(&peripheral, &BlueZPeripheral::advertisingChanged, this, [this](bool advertising) {
        emit output(QStringLiteral("advertising=") + (advertising ? m_peripheral.localName() : QStringLiteral("off")));
    });
    connect(&peripheral, &BlueZPeripheral::centralConnected, this, [this](const QString &address) {
        emit output(QStringLiteral("connected=") + address);
        updateSession();
    });
    // The session's end logs out and lets go of the relays held by hand, as a
    // board does when its link is lost.
    connect(&peripheral, &BlueZPeripheral::centralDisconnected, this, [this] {
        emit output(QStringLiteral("disconnected"));
        updateSession();
    });
    connect(&peripheral, &BlueZPeripheral::notifyingChanged, this, [this](bool on) {
        emit output(QStringLiteral("notify=") + (on ? QStringLiteral("on") : QStringLiteral("off")));
        updateSession();
    });
}

void PeripheralSession::announceAdapter()
{
    emit output(QStringLiteral("adapter=") + m_peripheral.adapterName());
}

void PeripheralSession::updateSession()
{
    // A central that connects with notifications off opens nothing yet; the session opens when
    // they are switched on.
    const bool open = !m_peripheral.centralAddress().isEmpty() && m_peripheral.isNotifying();
    // Events that leave the result unchanged must not open or close the session a second time.
    if (open != m_simulator.isSessionOpen())
        m_simulator.setSessionOpen(open);
}
