#include "DarkAppearance.h"

#include <QQuickStyle>

void DarkAppearance::apply()
{
    // Qt takes the style only before the first engine imports the controls;
    // later calls (a second window in the same process) have nothing to do.
    static const bool applied = [] {
        QQuickStyle::setStyle(QString::fromLatin1(kStyle));
        return true;
    }();
    Q_UNUSED(applied);
}
