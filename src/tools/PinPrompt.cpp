#include "PinPrompt.h"

#include <QByteArray>

#include <array>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace PinPrompt {

namespace {

// Longer than any PIN or password the controller takes.
constexpr qsizetype kMaxLine = 256;

// What ends the process at the prompt: each puts the terminal back first.
constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal as it was, for the signal handler (which sees only these).
termios g_savedTerminal{};
volatile sig_atomic_t g_echoOff = 0;

void restoreTerminalAndEnd(int signalNumber)
{
    if (g_echoOff)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    // The line end the hidden answer did not get, so the shell's prompt starts a line.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, "\n", 1);
    ::_exit(128 + signalNumber);
}

// Echo off while it lives; on every way out, a signal included, the terminal
// is as it was.
class QuietTerminal
{
public:
    QuietTerminal()
    {
        if (::tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0)
            return;
        struct sigaction action
        {};
        action.sa_handler = restoreTerminalAndEnd;
        sigemptyset(&action.sa_mask);
        for (const int signalNumber : kEndingSignals)
            sigaddset(&action.sa_mask, signalNumber);
        for (size_t i = 0; i < kEndingSignals.size(); ++i)
            ::sigaction(kEndingSignals[i], &action, &m_previous[i]);
        termios quiet = g_savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        g_echoOff = 1;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        m_active = true;
    }
    ~QuietTerminal()
    {
        if (!m_active)
            return;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        g_echoOff = 0;
        for (size_t i = 0; i < kEndingSignals.size(); ++i)
            ::sigaction(kEndingSignals[i], &m_previous[i], nullptr);
    }
    QuietTerminal(const QuietTerminal &) = delete;
    QuietTerminal &operator=(const QuietTerminal &) = delete;

private:
    std::array<struct sigaction, kEndingSignals.size()> m_previous{};
    bool m_active = false;
};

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
    const QuietTerminal quiet;
    return readLine(STDIN_FILENO);
}

} // namespace PinPrompt
