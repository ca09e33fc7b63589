#pragma once

#include <memory>

/// The path of a controller's "P:" line in the app, without QML: the central
/// reports the notification, the link decodes it, and (unless link alone)
/// the view model mirrors it one event-loop turn later. Built logged in to
/// a simulated peripheral, on a virtual clock and memory stores.
class PressureLinePath
{
public:
    /// Lines the central reports back to back before the event loop turns,
    /// as notifications that arrive together are read in one go.
    static constexpr int kLinesPerTurn = 16;

    explicit PressureLinePath(bool withViewModel);
    ~PressureLinePath();

    /// One turn: kLinesPerTurn lines, each with other values than the one
    /// before, then the events they posted.
    void turn();
    /// Whether the link (and the view model) hold the last line's values.
    bool mirrorsLastLine() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    bool m_odd = false;
};
