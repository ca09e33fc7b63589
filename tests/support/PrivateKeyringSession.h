#pragma once

#include <QString>

/// Benchmarks on the real keyring never touch the user's own: the program
/// runs itself again inside a private D-Bus session with a fresh, unlocked
/// gnome-keyring in a temporary folder (as the test command does).
namespace PrivateKeyringSession {

/// Outside such a session: replaces the process by itself run inside a new
/// one, and does not return unless that fails (false). Inside: returns true.
bool enter(int argc, char *argv[]);

/// The session's temporary folder; empty outside one.
QString folder();

/// Removes the temporary folder; call at the end of main().
void leave();

} // namespace PrivateKeyringSession
