#pragma once

#include <QAbstractAnimation>

#include <functional>

/// Calls back once, at the animation clock's next tick. What the call
/// changes then lands in the frame the running animations ask for anyway,
/// instead of asking for one more frame between two of theirs. It runs
/// only while a call waits, so it never keeps the clock going for nothing.
class NextAnimationTick : public QAbstractAnimation
{
public:
    explicit NextAnimationTick(std::function<void()> onTick);
    ~NextAnimationTick() override;

    /// Asks for the call at the next tick; asked again before it, one call.
    void request();
    bool isWaiting() const { return state() == Running; }
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override;

private:
    std::function<void()> m_onTick;
    // start() reports the time once by itself; that is no tick.
    bool m_starting = false;
};
