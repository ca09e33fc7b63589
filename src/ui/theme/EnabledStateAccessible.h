#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// What the accessibility bus hears of a disabled item. Qt 6.4's accessible
// for a Qt Quick item reports it enabled whatever Item.enabled says, so a
// screen reader offers a greyed-out button as one that works; the accessible
// this factory makes is Qt Quick's own, which also says "disabled".
class EnabledStateAccessible
{
public:
    // The factory for QAccessible::installFactory: one for every item Qt
    // Quick would make an accessible for, nothing for any other object.
    static QAccessibleInterface *create(const QString &className, QObject *object);
    // Installs the factory once, asked before Qt Quick's own; a factory for
    // particular items (SecretFieldAccessible) goes in after it.
    static void install();
};
