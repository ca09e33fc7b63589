#pragma once

#include <QMetaType>
#include <QString>

#include <array>
#include <optional>

/// The device menu's sections, in the order of its tab row.
enum class MenuSection { devices, scan, appearance, pressure, autoHold, log, info };

namespace MenuSections {

inline constexpr std::array kAll{MenuSection::devices,  MenuSection::scan,     MenuSection::appearance,
                                 MenuSection::pressure, MenuSection::autoHold, MenuSection::log,
                                 MenuSection::info};

/// The section's tab title, e.g. "AUTO NYOMÁSTARTÁS"; a section is known by it.
QString title(MenuSection section);
/// The section whose title is exactly \a title, or none.
std::optional<MenuSection> fromTitle(const QString &title);
/// The section at \a index in tab order, or none.
std::optional<MenuSection> fromIndex(int index);
/// The address of the section's view in the menu's QML module.
QString viewUrl(MenuSection section);
/// The address of the menu screen, for the shell that loads it on entry.
QString screenUrl();

} // namespace MenuSections

Q_DECLARE_METATYPE(MenuSection)
