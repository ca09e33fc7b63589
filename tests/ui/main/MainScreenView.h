#pragma once

#include "AppRig.h"

#include <QQuickItem>
#include <QQuickView>
#include <QString>

#include <memory>

/// The real MainScreen in a window over an AppRig's view model, with the
/// helpers the tests press it with.
class MainScreenView
{
public:
    static constexpr int kWidth = 390;
    static constexpr int kHeight = 844;

    explicit MainScreenView(AppRig &rig);
    ~MainScreenView();

    QQuickView &window() { return *m_view; }
    QQuickItem *screen() const;
    /// Drops the screen as a route change does.
    void leaveScreen();
    /// The item named \a objectName; fails the test when it is missing.
    QQuickItem *item(const QString &objectName) const;
    /// Whether the item named \a objectName exists and is visible (some are
    /// built only while shown).
    bool isShown(const QString &objectName) const;
    /// A property of a named item's descendant named \a childName.
    QVariant childProperty(const QString &objectName, const QString &childName, const char *property) const;

    QPoint centreOf(const QString &objectName) const;
    void press(const QString &objectName);
    void release(const QString &objectName);
    void tap(const QString &objectName);

    /// Renders the window to \a fileName under the screenshot folder.
    void saveScreenshot(const QString &fileName);

private:
    std::unique_ptr<QQuickView> m_view;
};
