/*
 * Calls followers at a fixed step on one repeating timer, and in the same step, after them, the
 * calls queued to run once. The first follower starts the timer, which stops when neither
 * followers nor calls are left. Both kinds take tickets from one counter that starts at 1, so
 * holders can use 0 for no ticket.
 */
#include "SteppedClock.h"

#include "platform/QtScheduler.h"

#include <QCoreApplication>

#include <chrono>

namespace {

QPointer<SteppedClock> &chosen()
{
    static QPointer<SteppedClock> clock;
    return clock;
}

QPointer<SteppedClock> &onQtTimers()
{
    static QPointer<SteppedClock> clock;
    return clock;
}

} // namespace

SteppedClock::SteppedClock(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) {}

SteppedClock::~SteppedClock()
{
    m_timer.cancel();
}

SteppedClock &SteppedClock::shared()
{
    // Held by QPointer, so once a chosen clock is destroyed the one on Qt's timers takes over
    // again.
    if (chosen())
        return *chosen();
    if (!onQtTimers()) {
        // Gone with the application, so its timers never outlive the event loop.
        auto scheduler = std::make_unique<QtScheduler>();
        auto *clock = new SteppedClock(*scheduler, QCoreApplication::instance());
        clock->m_ownScheduler = std::move(scheduler);
        onQtTimers() = clock;
    }
    return *onQtTimers();
}

void SteppedClock::setShared(SteppedClock *clock)
{
    chosen() = clock;
}

qint64 SteppedClock::nowMs() const
{
    return m_scheduler.elapsedMs();
}

quint64 SteppedClock::follow(Follower follower)
{
    const quint64 ticket = m_nextTicket++;
    // Read before the insert, which by itself makes isRunning() true.
    const bool wasRunning = isRunning();
    m_followers.emplace(ticket, std::move(follower));
    if (!wasRunning)
        startStepping();
    return ticket;
}

void SteppedClock::unfollow(quint64 ticket)
{
    m_followers.erase(ticket);
    // The calls still waiting get their step; the timer stops after it.
    if (!isRunning() && m_calls.empty())
        m_timer.cancel();
}

quint64 SteppedClock::callAtNextStep(Call call)
{
    const quint64 ticket = m_nextTicket++;
    m_calls.emplace(ticket, std::move(call));
    return ticket;
}

void SteppedClock::cancel(quint64 ticket)
{
    m_calls.erase(ticket);
    m_calling.erase(ticket);
}

void SteppedClock::startStepping()
{
    // The timer may still be on for calls that outlasted the last follower; it is replaced, so the
    // new follower gets a full first step.
    m_timer.cancel();
    m_timer = m_scheduler.repeat(this, std::chrono::milliseconds(kStepMs), [this] { due(); });
}

void SteppedClock::due()
{
    if (!isRunning() && m_calls.empty()) {
        m_timer.cancel();
        return;
    }
    step();
}

void SteppedClock::step()
{
    const qint64 now = nowMs();
    // A follower or a call may follow, unfollow, wait again or cancel
    // another while called.
    m_calling.swap(m_calls);
    // Iterating a copy lets followers change the map. The lookup skips one unfollowed during this
    // step, and one added now is first called at the next.
    const std::map<quint64, Follower> followers = m_followers;
    for (const auto &[ticket, follower] : followers) {
        if (m_followers.count(ticket))
            follower(now);
    }
    // Calls asked for meanwhile gather in m_calls for the next step. Each is taken out before it
    // runs, so it may cancel those still waiting here.
    while (!m_calling.empty()) {
        const Call call = std::move(m_calling.begin()->second);
        m_calling.erase(m_calling.begin());
        call();
    }
    if (!isRunning() && m_calls.empty())
        m_timer.cancel();
}
