#pragma once

#include <QByteArray>

/// The X11 start-up notification a launcher begins for each launch (its busy
/// cursor, its "starting" entry) and the launched program ends. A later
/// launch that hands over to the running app ends its own through this.
namespace X11StartupNotification {

/// The message that ends the launch \a startupId: "remove: ID=<id>", the id
/// quoted where it holds a space, a quote or a backslash.
QByteArray removeMessage(const QByteArray &startupId);

/// Sends removeMessage() to the root window of the display the app draws on
/// (_NET_STARTUP_INFO_BEGIN, then _NET_STARTUP_INFO, 20 bytes a message).
/// False when the app is not on X11 or \a startupId is empty.
bool complete(const QByteArray &startupId);

} // namespace X11StartupNotification
