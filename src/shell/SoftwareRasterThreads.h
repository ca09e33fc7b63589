#pragma once

#include <QByteArray>

/// Mesa's software renderer draws each frame on one thread per core. The
/// app's frames are small (one phone-sized window, mostly one still image):
/// beyond a few threads, waking them all for every frame costs more CPU than
/// it saves, without drawing the frame any sooner. This caps them for the
/// process unless the user's environment already says how many; a hardware
/// driver does not read it.
class SoftwareRasterThreads
{
public:
    /// Enough to draw a maximised window within a frame's time.
    static constexpr int kMaxThreads = 4;

    /// The count to set, given the environment's own \a setting (empty:
    /// none) and \a cores; empty: leave it as it is.
    static QByteArray chosen(const QByteArray &setting, int cores);
    /// Call before the first window is created.
    static void apply();
};
