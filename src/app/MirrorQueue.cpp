#include "MirrorQueue.h"

#include <utility>

MirrorQueue::MirrorQueue(QObject *receiver, const quint64 *generation) : m_receiver(receiver), m_generation(generation)
{}

int MirrorQueue::addLatest(std::function<void()> apply, bool guarded)
{
    m_slots.push_back(Slot{std::move(apply), guarded, -1});
    return int(m_slots.size()) - 1;
}

void MirrorQueue::markLatest(int slot)
{
    Slot &s = m_slots[size_t(slot)];
    if (s.pendingAt >= 0) {
        // Delivered with the value it has then; a change after the
        // generation moved on is the new controller's and counts.
        m_pending[size_t(s.pendingAt)].generation = currentGeneration();
        return;
    }
    s.pendingAt = int(m_pending.size());
    append(Entry{slot, {}, s.guarded, currentGeneration()});
}

void MirrorQueue::post(std::function<void()> apply, bool guarded)
{
    append(Entry{-1, std::move(apply), guarded, currentGeneration()});
}

void MirrorQueue::append(Entry entry)
{
    const bool first = m_pending.empty();
    m_pending.push_back(std::move(entry));
    if (first)
        QMetaObject::invokeMethod(
            m_receiver, [this] { deliver(); }, Qt::QueuedConnection);
}

void MirrorQueue::deliver()
{
    // What the deliveries change is posted again, for the next turn.
    std::vector<Entry> due = std::exchange(m_pending, {});
    for (const Entry &e : due) {
        if (e.slot >= 0)
            m_slots[size_t(e.slot)].pendingAt = -1;
    }
    for (const Entry &e : due) {
        if (e.guarded && e.generation != currentGeneration())
            continue;
        if (e.slot >= 0)
            m_slots[size_t(e.slot)].apply();
        else
            e.apply();
    }
    if (m_delivered)
        m_delivered();
}
