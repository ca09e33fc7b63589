#pragma once

#include "model/Records.h"

#include <QList>

/// One tick of the simulated car: each axle rises while its up relay is
/// reported on and sinks while its down relay is, heights kept in 0..1.
class CarMotion
{
public:
    static constexpr float kStep = 0.018f;

    /// The heights after one tick from \a state with \a relays (R1..R4);
    /// \a state unchanged when fewer than four relays are known.
    static CarState step(const CarState &state, const QList<bool> &relays);

private:
    static float moveAxle(float height, bool up, bool down);
};
