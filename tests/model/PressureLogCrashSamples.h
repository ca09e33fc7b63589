#pragma once

#include "model/PressureSample.h"

// The samples the crash writer logs: number k at a fixed step, with values
// that tell from the time alone whether a sample read back is whole.
namespace PressureLogCrashSamples {

inline constexpr qint64 kStart = 1'700'000'000;
// Ten minutes a sample: a few hundred samples cross days and the retention.
inline constexpr qint64 kStep = 600;

inline PressureSample make(qint64 k)
{
    PressureSample s;
    s.unixSeconds = kStart + k * kStep;
    const float front = float(k % 2000) / 10.0f;
    s.mean = {front, front + 1, front + 2};
    s.min = {front - 1, front, front + 1};
    s.max = {front + 1, front + 2, front + 3};
    s.relayMask = quint8(k % 16);
    s.holdActive = k % 3 == 0;
    return s;
}

inline qint64 numberOf(const PressureSample &s)
{
    return (s.unixSeconds - kStart) / kStep;
}

} // namespace PressureLogCrashSamples
