#pragma once

#include <QString>

#include <optional>

/// Reads the console tool's PIN so it never stands on the command line,
/// where every user of the machine sees it in the process list.
namespace PinPrompt {

/// One line from \a fd, read byte by byte so that what follows it stays
/// unread for the commands; without its line end. None at end of input
/// before any byte, or on a read error.
std::optional<QString> readLine(int fd);

/// From a terminal: asks "PIN: " on standard error and reads the answer with
/// the terminal's echo off; an interrupt, termination, hang-up or quit
/// signal meanwhile puts the echo back and ends the process with 128 + its
/// number (130 for Ctrl-C). Otherwise: the first line of standard input.
std::optional<QString> read();

} // namespace PinPrompt
