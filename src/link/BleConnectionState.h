#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

namespace BleConnection {
Q_NAMESPACE

/// The link state. Its raw value is the case name.
enum class State {
    disconnected,
    scanning,
    connecting,
    connected,
    authenticating,
    authenticated,
    error,
};
Q_ENUM_NS(State)

/// The case name, e.g. "authenticated".
QString rawValue(State state);

} // namespace BleConnection

using BleConnectionState = BleConnection::State;
