#pragma once

#include "QuitSignals.h"

#include <QList>

#include <csignal>

class QSocketNotifier;

/// QuitSignals for Unix signals: while it lives, the given signals no longer
/// end the process; each one received, on any thread, is written by its
/// handler to a pipe and reported from the event loop of the thread that
/// created the bridge (received(), then quitRequested()). The handlers in
/// place before are put back when the bridge goes. One bridge at a time.
class UnixSignalBridge final : public QuitSignals
{
    Q_OBJECT

public:
    static inline const QList<int> kQuitSignals{SIGTERM, SIGINT, SIGHUP};

    explicit UnixSignalBridge(const QList<int> &signalNumbers = kQuitSignals, QObject *parent = nullptr);
    ~UnixSignalBridge() override;

    UnixSignalBridge(const UnixSignalBridge &) = delete;
    UnixSignalBridge &operator=(const UnixSignalBridge &) = delete;

    /// The handlers are installed (false when the pipe or a handler could
    /// not be set up, or another bridge is active).
    bool isActive() const { return m_active; }

signals:
    void received(int signalNumber);

private:
    void readPending();
    void restoreHandlers();

    QList<int> m_signals;
    QList<struct sigaction> m_previous;
    int m_readFd = -1;
    int m_writeFd = -1;
    bool m_active = false;
    QSocketNotifier *m_notifier = nullptr;
};
