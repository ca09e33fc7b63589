/*
 * Keeps the current screen and menu section, and maps sections to their titles and back. Both show
 * methods set the two fields before emitting routeChanged, so a listener reads a matching pair;
 * the signal goes out even if the route is unchanged.
 */
#include "AppRoute.h"

#include <array>

namespace {

constexpr std::array kSections{
    AppRoute::MenuSection::devices, AppRoute::MenuSection::scan,     AppRoute::MenuSection::appearance,
    AppRoute::MenuSection::pressure, AppRoute::MenuSection::autoHold, AppRoute::MenuSection::info,
};

} // namespace

AppRoute::AppRoute(QObject *parent) : QObject(parent) {}

void AppRoute::showMain()
{
    m_screen = Screen::main;
    m_section = MenuSection::devices;
    emit routeChanged();
}

void AppRoute::showMenu(MenuSection section)
{
    m_screen = Screen::menu;
    m_section = section;
    emit routeChanged();
}

QString AppRoute::title(MenuSection section)
{
    switch (section) {
    case MenuSection::devices:
        return QStringLiteral("MENTETT ESZKÖZÖK");
    case MenuSection::scan:
        return QStringLiteral("ÚJ ESZKÖZ KERESÉSE");
    case MenuSection::appearance:
        return QStringLiteral("MEGJELENÉS");
    case MenuSection::pressure:
        return QStringLiteral("NYOMÁSMÉRŐ");
    case MenuSection::autoHold:
        return QStringLiteral("AUTO NYOMÁSTARTÁS");
    case MenuSection::info:
        return QStringLiteral("INFO");
    }
    return {};
}

std::optional<AppRoute::MenuSection> AppRoute::sectionFromTitle(const QString &text)
{
    // The text must equal a title exactly, case and accents included. A section absent from
    // kSections is not found here, even if title() knows it.
    for (MenuSection section : kSections) {
        if (title(section) == text)
            return section;
    }
    return std::nullopt;
}
