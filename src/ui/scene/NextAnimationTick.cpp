/*
 * Waits on one of two sources, the shared SteppedClock while it runs or else this animation's own
 * tick, and clears the wait before calling back, so the callback may itself call request() again.
 */
#include "NextAnimationTick.h"

#include "SteppedClock.h"

#include <utility>

NextAnimationTick::NextAnimationTick(std::function<void()> onTick) : m_onTick(std::move(onTick)) {}

NextAnimationTick::~NextAnimationTick()
{
    cancel();
}

void NextAnimationTick::request()
{
    if (isWaiting())
        return;
    SteppedClock &clock = SteppedClock::shared();
    if (clock.isRunning()) {
        m_stepClock = &clock;
        m_stepTicket = clock.callAtNextStep([this] {
            m_stepTicket = 0;
            m_onTick();
        });
        return;
    }
    m_starting = true;
    start();
    m_starting = false;
}

void NextAnimationTick::cancel()
{
    // The QPointer is null once the clock is gone, and its ticket is then just forgotten.
    if (m_stepTicket != 0 && m_stepClock)
        m_stepClock->cancel(m_stepTicket);
    m_stepTicket = 0;
    stop();
}

void NextAnimationTick::updateCurrentTime(int)
{
    if (m_starting || !isWaiting())
        return;
    stop();
    m_onTick();
}
