#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace MenuSections {
Q_NAMESPACE

/// The device menu's sections, in the order of its tab row: a section's
/// value is its tab's index.
enum class Section { devices, scan, appearance, pressure, autoHold, log, info };
Q_ENUM_NS(Section)

} // namespace MenuSections

using MenuSection = MenuSections::Section;

namespace MenuSections {

inline constexpr std::array kAll{MenuSection::devices,  MenuSection::scan,     MenuSection::appearance,
                                 MenuSection::pressure, MenuSection::autoHold, MenuSection::log,
                                 MenuSection::info};

/// The section's tab title, e.g. "AUTO NYOMÁSTARTÁS".
QString title(MenuSection section);
/// The section at \a index in tab order, or none.
std::optional<MenuSection> fromIndex(int index);
/// The address of the section's view in the menu's QML module.
QString viewUrl(MenuSection section);
/// The address of the menu screen, for the shell that loads it on entry.
QString screenUrl();

} // namespace MenuSections

// As the link states: MenuSection.Section.autoHold (Qt 6.4's registrar
// mishandles QML_FOREIGN_NAMESPACE).
class MenuSectionQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MenuSection)
    QML_UNCREATABLE("MenuSection only names the menu's sections")
    QML_EXTENDED_NAMESPACE(MenuSections)
};
