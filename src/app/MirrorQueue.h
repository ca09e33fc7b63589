#pragma once

#include <QObject>

#include <functional>
#include <utility>
#include <vector>

/// Changes of the link and the store, delivered to a receiver one
/// event-loop turn after they happen, in the order they first happened,
/// with one posted call per turn however many changes there were.
///
/// A change of which only the latest value matters (a reading) is marked
/// by its slot: marked again before the turn it is delivered once, with the
/// value its source has then. A change of which each occurrence matters (a
/// state, a status line) is posted with its value copied.
///
/// With a generation counter, a change made before the counter moved on is
/// dropped: it belongs to a controller that is gone.
class MirrorQueue
{
public:
    /// \a receiver must outlive the queue's calls (they are dropped once it
    /// is gone); \a generation, when given, must outlive the queue.
    MirrorQueue(QObject *receiver, const quint64 *generation);

    /// Adds a slot whose delivery calls \a apply; returns its number.
    int addLatest(std::function<void()> apply, bool guarded);
    void markLatest(int slot);
    void post(std::function<void()> apply, bool guarded);
    /// Called after each turn's deliveries, so the receiver tells of them once.
    void setDelivered(std::function<void()> done) { m_delivered = std::move(done); }

private:
    struct Entry
    {
        int slot = -1;
        std::function<void()> apply;
        bool guarded = false;
        quint64 generation = 0;
    };
    struct Slot
    {
        std::function<void()> apply;
        bool guarded = false;
        // Where it waits in m_pending, or -1.
        int pendingAt = -1;
    };

    quint64 currentGeneration() const { return m_generation ? *m_generation : 0; }
    void append(Entry entry);
    void deliver();

    QObject *m_receiver;
    const quint64 *m_generation;
    std::vector<Slot> m_slots;
    std::vector<Entry> m_pending;
    std::function<void()> m_delivered;
};
