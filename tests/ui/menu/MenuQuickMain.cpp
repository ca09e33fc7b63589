// The main of the menu's Qt Quick tests (tst_menu_quick and the sections'):
// the real components, driven by mouse and keys. The build names the test.

#include "QuickTestSetup.h"
#include "SheetTestTools.h"
#include "app/shell/QmlPlugins.h"
#include "app/theme/AppTheme.h"

#include <QtQuickTest>

class MenuQuickSetup : public QuickTestSetup
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QuickTestSetup::applicationAvailable();
        SheetTestTools::registerQmlType();
        AppTheme::registerFonts();
    }
};

// One more macro level, so that the name from the build is expanded before
// Qt's macro quotes it.
#define AIRRIDE_MENU_QUICK_MAIN(name) QUICK_TEST_MAIN_WITH_SETUP(name, MenuQuickSetup)
AIRRIDE_MENU_QUICK_MAIN(AIRRIDE_QUICK_TEST_NAME)

#include "MenuQuickMain.moc"
