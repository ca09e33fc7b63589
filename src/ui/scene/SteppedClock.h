#pragma once

#include "platform/Scheduler.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

/// One clock for a screen's slow animations (the breathing pulses): it
/// steps kStepsPerSecond times a second on a timer of its own, not at the
/// display's rate, and only while a pulse follows it. Every pulse moves at
/// the same step, so a step is one frame; what waits for the next step (a
/// reading, a lamp, the car's motion) lands in that same frame. Not on the
/// animation clock: starting that for a step would draw a frame of its own.
class SteppedClock : public QObject
{
    Q_OBJECT

public:
    // A 1.4-2 s breath stepped 20 times a second looks the same as at the
    // display's 62.5 (bench/app/RENDERING.md).
    static constexpr int kStepsPerSecond = 20;
    static constexpr int kStepMs = 1000 / kStepsPerSecond;

    using Follower = std::function<void(qint64 stepMs)>;
    using Call = std::function<void()>;

    explicit SteppedClock(Scheduler &scheduler, QObject *parent = nullptr);
    ~SteppedClock() override;

    /// The GUI thread's clock, on Qt's timers unless setShared() gave another.
    static SteppedClock &shared();
    /// Makes \a clock the shared one (a test's, on a virtual clock); nullptr
    /// goes back to the one on Qt's timers.
    static void setShared(SteppedClock *clock);

    /// The scheduler's time now, in ms.
    qint64 nowMs() const;
    /// The timers the clock runs on, for what goes with its steps.
    Scheduler &scheduler() const { return m_scheduler; }
    /// True while a follower keeps the clock stepping.
    bool isRunning() const { return !m_followers.empty(); }

    /// Calls \a follower at every step from now on, with the step's time;
    /// returns the ticket unfollow() takes.
    quint64 follow(Follower follower);
    void unfollow(quint64 ticket);

    /// Calls \a call once, at the next step; returns the ticket cancel()
    /// takes. Only while the clock runs: a clock that does not run has no
    /// next step.
    quint64 callAtNextStep(Call call);
    void cancel(quint64 ticket);

private:
    void startStepping();
    void due();
    void step();

    Scheduler &m_scheduler;
    std::unique_ptr<Scheduler> m_ownScheduler;
    TaskHandle m_timer;
    std::map<quint64, Follower> m_followers;
    std::map<quint64, Call> m_calls;
    // The calls of the step being published.
    std::map<quint64, Call> m_calling;
    quint64 m_nextTicket = 1;
};
