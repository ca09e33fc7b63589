#pragma once

#include "ui/menu/MenuSection.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

/// Which of the two full-window screens is shown: the main screen or the
/// device menu opened at a section. Every launch starts at the main screen;
/// a route change only replaces this value.
class AppRoute : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool isMenu READ isMenu NOTIFY routeChanged)
    /// The menu's section; devices while on the main screen.
    Q_PROPERTY(MenuSections::Section section READ section NOTIFY routeChanged)
    /// Where the menu screen is loaded from.
    Q_PROPERTY(QString menuAddress READ menuAddress CONSTANT)

public:
    enum class Screen { main, menu };
    Q_ENUM(Screen)

    explicit AppRoute(QObject *parent = nullptr);

    Screen screen() const { return m_screen; }
    MenuSection section() const { return m_section; }
    bool isMenu() const { return m_screen == Screen::menu; }
    static QString menuAddress() { return MenuSections::screenUrl(); }

    void showMain();
    void showMenu(MenuSection section);

    // The callbacks the screens get.
    /// The main screen's menu button: the menu at the saved devices.
    Q_INVOKABLE void navigateToMenu() { showMenu(MenuSection::devices); }
    /// The main screen's "AUTO" button: the menu at the automatic hold.
    Q_INVOKABLE void navigateToAuto() { showMenu(MenuSection::autoHold); }
    /// A pressure card or the leak warning: the menu at the pressure log.
    Q_INVOKABLE void navigateToLog() { showMenu(MenuSection::log); }
    /// The menu's back button.
    Q_INVOKABLE void navigateBack() { showMain(); }

signals:
    void routeChanged();

private:
    Screen m_screen = Screen::main;
    MenuSection m_section = MenuSection::devices;
};
