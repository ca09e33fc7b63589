#pragma once

/// The app always draws dark, whatever the desktop's colour scheme: its
/// controls come from a palette-driven Qt Quick Controls style, and the
/// window (App.qml) gives every control, popup and dialog in it a palette
/// made of the theme's colours.
class DarkAppearance
{
public:
    /// The Qt Quick Controls style the app uses.
    static constexpr char kStyle[] = "Fusion";

    /// Selects the style, once per process. Call before the first QML engine
    /// loads controls.
    static void apply();
};
