#pragma once

/// The app's screens are flat: items drawn back to front, clipped only by
/// upright rectangles. Qt Quick's depth and stencil buffers buy nothing for
/// them and cost every frame, on a software renderer most of all (without
/// them it draws plain rectangles through its fast path). This turns them
/// off for the process unless the user's environment already says otherwise.
class FlatSceneRendering
{
public:
    /// Call before the first window is created.
    static void apply();
};
