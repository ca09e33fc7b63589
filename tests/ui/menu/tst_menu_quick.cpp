#include "SheetRig.h"
#include "app/shell/QmlPlugins.h"
#include "app/theme/AppTheme.h"

#include <QQmlEngine>
#include <QtQuickTest>

// Qt Quick tests of the sheets: the real components, driven by mouse and keys.
class MenuQuickSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        AppTheme::registerFonts();
        qmlRegisterType<SheetRig>("AirRide.MenuTest", 1, 0, "SheetRig");
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_menu_quick, MenuQuickSetup)
#include "tst_menu_quick.moc"
