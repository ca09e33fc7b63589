#pragma once

#include <QtGlobal>

#include <array>

/// One second of a controller's pressures as the log keeps it: the mean,
/// the lowest and the highest reading of each sensor in that second (front,
/// tank, rear), with the relays and the hold that were on at any moment of it.
struct PressureSample
{
    static constexpr int kSensorCount = 3;
    static constexpr int kRelayCount = 4;

    /// Start of the second, Unix time.
    qint64 unixSeconds = 0;
    std::array<float, kSensorCount> mean{};
    std::array<float, kSensorCount> min{};
    std::array<float, kSensorCount> max{};
    /// Bit i: relay R(i+1) was on.
    quint8 relayMask = 0;
    bool holdActive = false;

    /// Air was let in or out on purpose: no relay and no hold means the
    /// pressures change only by a leak (or the weather).
    bool isQuiet() const { return relayMask == 0 && !holdActive; }

    friend bool operator==(const PressureSample &, const PressureSample &) = default;
};
