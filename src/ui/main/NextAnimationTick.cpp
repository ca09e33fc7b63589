/*
 * Runs as an endless animation until its first real tick, then stops itself and calls back.
 */
#include "NextAnimationTick.h"

#include <utility>

NextAnimationTick::NextAnimationTick(std::function<void()> onTick) : m_onTick(std::move(onTick)) {}

NextAnimationTick::~NextAnimationTick()
{
    stop();
}

void NextAnimationTick::request()
{
    if (isWaiting())
        return;
    m_starting = true;
    start();
    m_starting = false;
}

void NextAnimationTick::updateCurrentTime(int)
{
    if (m_starting || !isWaiting())
        return;
    // Stopped first, so the callback can request another tick; while still running, request()
    // would return early.
    stop();
    m_onTick();
}
