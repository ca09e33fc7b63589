#pragma once

#include <QPalette>

/// The app always draws dark, whatever the desktop's colour scheme: the
/// controls come from a palette-driven Qt Quick Controls style fed with a
/// palette made of the theme's colours, so switches, text fields, popups and
/// dialogs draw dark as well.
class DarkAppearance
{
public:
    /// The Qt Quick Controls style the app uses.
    static constexpr char kStyle[] = "Fusion";

    static QPalette palette();

    /// Sets the style and the application palette. Call after the
    /// QGuiApplication exists and before the first QML engine loads controls.
    static void apply();
};
