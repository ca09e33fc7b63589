#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

/// Where the window opens: where the user left it when that still fits a
/// screen, else a phone-shaped window as tall as the first screen's free area
/// allows, centred on it. Sizes in the screens' logical pixels.
namespace WindowPlacement {

/// The window the main screen is designed for, and its proportions.
inline constexpr QSize kPreferredSize{430, 900};

struct Placement
{
    QRect geometry;    ///< the window's content, without the frame
    QSize minimumSize; ///< the smallest size the user may shrink it to
};

/// \a screens: each screen's available area (without panels), the primary
/// first; \a saved: the geometry the window had when the app last ended;
/// \a minimum: the smallest window the screens are laid out for, which gives
/// way only to a screen smaller than it; \a frame: what the window manager's
/// frame will add around the content of a window placed afresh (a saved
/// geometry had its frame around it already).
Placement place(const QList<QRect> &screens, const std::optional<QRect> &saved, QSize minimum, QMargins frame = {});

/// The saved geometry's text form ("x,y,width,height") and back; none when
/// the text is not one.
QByteArray toText(const QRect &geometry);
std::optional<QRect> fromText(const QByteArray &text);

} // namespace WindowPlacement
