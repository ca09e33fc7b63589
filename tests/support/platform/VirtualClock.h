#pragma once

#include "platform/Scheduler.h"

#include <QList>

/// Scheduler for tests: time stands still until advance() moves it. Every
/// task due within the advanced span runs in time order (ties in the order
/// they were scheduled), including tasks that running tasks schedule.
class VirtualClock final : public Scheduler
{
public:
    TaskHandle schedule(QObject *owner, std::chrono::milliseconds delay, Task task) override;
    TaskHandle repeat(QObject *owner, std::chrono::milliseconds interval, Task task) override;
    qint64 elapsedMs() const override { return m_now; }

    /// Moves time forward by \a ms, running every task that falls due.
    void advance(qint64 ms);
    /// Runs the tasks due now (posted with zero delay) without moving time.
    void runDue() { advance(0); }

    /// Number of tasks still waiting (cancelled ones and ones whose owner is gone excluded).
    int pendingCount() const;

private:
    struct Entry
    {
        qint64 due = 0;
        quint64 seq = 0;
        qint64 interval = 0; // 0: one-shot
        QPointer<QObject> owner;
        std::shared_ptr<bool> cancelled;
        Task task;
    };

    TaskHandle add(QObject *owner, qint64 delay, qint64 interval, Task task);
    bool alive(const Entry &e) const { return e.owner && !*e.cancelled; }

    qint64 m_now = 0;
    quint64 m_seq = 0;
    QList<Entry> m_entries;
};
