#include "EnabledStateAccessible.h"

#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {

class EnabledQuickItemAccessible final : public QAccessibleQuickItem
{
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        // Item.enabled is inherited: a control in a disabled panel is disabled too.
        if (!item()->isEnabled())
            state.disabled = true;
        return state;
    }
};

} // namespace

QAccessibleInterface *EnabledStateAccessible::create(const QString &className, QObject *object)
{
    Q_UNUSED(className)
    auto *item = qobject_cast<QQuickItem *>(object);
    // The window has an accessible of its own; an item that is neither a
    // control nor has Accessible attached is not on the bus, as Qt has it.
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new EnabledQuickItemAccessible(item);
}

void EnabledStateAccessible::install()
{
    // Qt asks the last installed factory first; Qt Quick's own goes in as its
    // library loads.
    QAccessible::removeFactory(&EnabledStateAccessible::create);
    QAccessible::installFactory(&EnabledStateAccessible::create);
}
