/*
 * Sets screen and section together before emitting routeChanged(), so listeners never read a
 * half-changed route.
 */
#include "AppRoute.h"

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
