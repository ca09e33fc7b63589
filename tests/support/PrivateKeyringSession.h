#pragma once

#include <QByteArray>
#include <QString>

/// Tests and benchmarks on the real keyring never touch the user's own: the
/// program runs itself again inside a private D-Bus session with a fresh,
/// unlocked gnome-keyring in a temporary folder, and waits for that run.
/// The private session has no display, so an unlock prompt fails at once
/// instead of waiting for a person. Afterwards the keyring of the session it
/// was started in must be as it was (same daemon, same lock state).
namespace PrivateKeyringSession {

/// Outside such a session: runs the program (with its command line) inside a
/// new one and ends the process with its exit status, or with a failure when
/// the session could not be made or the outer keyring was touched; does not
/// return. Inside: returns true at once. Call it first in main(), or in a Qt
/// test's initMain().
bool enter();

/// The password the private keyring was unlocked with.
QByteArray password();

/// The session's temporary folder (the outer run removes it); empty outside one.
QString folder();

} // namespace PrivateKeyringSession
