#pragma once

#include <QObject>

namespace Drive {
Q_NAMESPACE

/// A drive control of the main screen; the link maps each to its relay
/// command (CommandFormat::relayOn/relayOff).
enum class Control {
    frontUp,
    frontDown,
    rearUp,
    rearDown,
    allUp,
    allDown,
};
Q_ENUM_NS(Control)

} // namespace Drive

using DriveControl = Drive::Control;
