/*
 * Keeps waiting tasks in one unsorted list, from which advance() takes the earliest again and
 * again, sets the time to its due time and runs it. The flag made in add() is shared between the
 * entry and its TaskHandle. Dead entries stay in the list until the next advance().
 */
#include "VirtualClock.h"

#include <algorithm>

TaskHandle VirtualClock::schedule(QObject *owner, std::chrono::milliseconds delay, Task task)
{
    return add(owner, delay.count(), 0, std::move(task));
}

TaskHandle VirtualClock::repeat(QObject *owner, std::chrono::milliseconds interval, Task task)
{
    // At least 1 ms, as 0 would mean one-shot.
    return add(owner, interval.count(), std::max<qint64>(1, interval.count()), std::move(task));
}

TaskHandle VirtualClock::add(QObject *owner, qint64 delay, qint64 interval, Task task)
{
    // Without an owner the task starts out cancelled and never runs.
    auto cancelled = std::make_shared<bool>(owner == nullptr);
    m_entries.append(Entry{m_now + std::max<qint64>(0, delay), m_seq++, interval, owner, cancelled, std::move(task)});
    return TaskHandle(cancelled);
}

void VirtualClock::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(0, ms);
    for (;;) {
        // Done on every turn, since a task may cancel others or delete their owners.
        m_entries.removeIf([this](const Entry &e) { return !alive(e); });
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (next == m_entries.end() || next->due > target)
            break;
        Entry entry = *next;
        m_entries.erase(next);
        m_now = entry.due;
        if (entry.interval > 0) {
            // Re-queue before running, so the task can cancel itself.
            Entry again = entry;
            // Counted from the due time: from 0, advance(250) runs a 100 ms repeat at 100 and 200.
            again.due = entry.due + entry.interval;
            again.seq = m_seq++;
            m_entries.append(again);
        }
        entry.task();
    }
    m_now = target;
}

int VirtualClock::pendingCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [this](const Entry &e) { return alive(e); }));
}
