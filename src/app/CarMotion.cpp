#include "CarMotion.h"

#include <algorithm>

CarState CarMotion::step(const CarState &state, const QList<bool> &relays)
{
    if (relays.size() < 4)
        return state;
    CarState next = state;
    next.frontHeight = moveAxle(state.frontHeight, relays.at(0), relays.at(1));
    next.rearHeight = moveAxle(state.rearHeight, relays.at(2), relays.at(3));
    return next;
}

float CarMotion::moveAxle(float height, bool up, bool down)
{
    // Up first, then down on its result: with both on, a height of 1 drops
    // once to 0.982 and stays there.
    if (up)
        height = std::min(height + kStep, 1.0f);
    if (down) {
        const float lowered = height - kStep;
        height = lowered >= 0.0f ? lowered : 0.0f;
    }
    return height;
}
