/*
 * Reads a PIN as one line from a file descriptor, without echo if standard input is a terminal.
 * The terminal's settings are changed only around the call to readLine().
 */
#include "PinPrompt.h"

#include <QByteArray>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace PinPrompt {

namespace {

// Longer than any PIN or password the controller takes.
constexpr qsizetype kMaxLine = 256;

} // namespace

std::optional<QString> readLine(int fd)
{
    QByteArray line;
    bool any = false;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        // Tells an empty line, which returns an empty string, from end of input, which returns
        // none.
        any = true;
        if (c == '\n')
            break;
        // Bytes past the limit are still consumed, so they do not turn up as the next line.
        if (line.size() < kMaxLine)
            line.append(c);
    }
    if (!any)
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

std::optional<QString> read()
{
    if (!::isatty(STDIN_FILENO))
        return readLine(STDIN_FILENO);
    std::fputs("PIN: ", stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // With ECHO off, ECHONL still shows the Enter key's line break.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::optional<QString> pin = readLine(STDIN_FILENO);
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return pin;
}

} // namespace PinPrompt
