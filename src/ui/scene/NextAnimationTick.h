#pragma once

#include <QAbstractAnimation>
#include <QPointer>

#include <functional>

class SteppedClock;

/// Calls back once, at the next frame the screen draws anyway: while the
/// shared SteppedClock steps (a pulse breathes), at its next step; else at
/// the animation clock's next tick. What the call changes then lands in a
/// frame already drawn, instead of asking for one more between two of them.
/// It runs only while a call waits, so it never keeps a clock going for
/// nothing.
class NextAnimationTick : public QAbstractAnimation
{
public:
    explicit NextAnimationTick(std::function<void()> onTick);
    ~NextAnimationTick() override;

    /// Asks for the call at the next tick; asked again before it, one call.
    void request();
    /// Drops the call asked for, if any.
    void cancel();
    bool isWaiting() const { return state() == Running || m_stepTicket != 0; }
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override;

private:
    std::function<void()> m_onTick;
    QPointer<SteppedClock> m_stepClock;
    quint64 m_stepTicket = 0;
    // start() reports the time once by itself; that is no tick.
    bool m_starting = false;
};
