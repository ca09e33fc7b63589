/*
 * Turns Unix signals into Qt signals through a non-blocking pipe. The handler writes the signal
 * number as one byte, the socket notifier wakes the event loop, and readPending() drains the pipe
 * and emits. Handler and bridge share only g_writeFd, which also marks the slot as taken, so it is
 * set before the handlers are installed.
 */
#include "UnixSignalBridge.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler may run on any thread at any moment: it sees only this.
std::atomic<int> g_writeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

void onSignal(int signalNumber)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // Non-blocking: with the pipe full, a request is already waiting.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

UnixSignalBridge::UnixSignalBridge(const QList<int> &signalNumbers, QObject *parent)
    : QuitSignals(parent), m_signals(signalNumbers)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // The exchange succeeds only while the slot holds -1, so a second bridge closes its own pipe
    // and stays inactive.
    int expected = -1;
    if (!g_writeFd.compare_exchange_strong(expected, fds[1])) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    m_readFd = fds[0];
    m_writeFd = fds[1];
    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalBridge::readPending);

    struct sigaction action
    {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_active = true;
    for (const int signalNumber : std::as_const(m_signals)) {
        struct sigaction previous
        {};
        if (::sigaction(signalNumber, &action, &previous) != 0) {
            m_active = false;
            break;
        }
        // Entry i belongs to m_signals[i]. If the third of three installs fails, two entries exist
        // and restoreHandlers() puts back just those two.
        m_previous.append(previous);
    }
    if (!m_active)
        restoreHandlers();
}

UnixSignalBridge::~UnixSignalBridge()
{
    // Handlers go back first; otherwise a signal arriving after the descriptor is withdrawn would
    // be caught and lost.
    restoreHandlers();
    delete m_notifier;
    if (m_writeFd >= 0) {
        g_writeFd.store(-1);
        ::close(m_writeFd);
    }
    if (m_readFd >= 0)
        ::close(m_readFd);
}

void UnixSignalBridge::restoreHandlers()
{
    for (qsizetype i = 0; i < m_previous.size(); ++i)
        ::sigaction(m_signals.at(i), &m_previous.at(i), nullptr);
    m_previous.clear();
}

void UnixSignalBridge::readPending()
{
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = ::read(m_readFd, bytes, sizeof bytes);
        // An emptied pipe gives -1 here instead of blocking, which ends the loop.
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i) {
            emit received(int(bytes[i]));
            emit quitRequested();
        }
    }
}
