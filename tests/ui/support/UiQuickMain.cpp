// The main of the sheets' and the menu's Qt Quick tests: the real
// components, driven by mouse and keys. The build names the test.

#include "QuickTestSetup.h"
#include "SheetTestTools.h"
#include "shell/QmlPlugins.h"
#include "ui/theme/AppTheme.h"

#include <QtQuickTest>

class UiQuickSetup : public QuickTestSetup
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
#define AIRRIDE_UI_QUICK_MAIN(name) QUICK_TEST_MAIN_WITH_SETUP(name, UiQuickSetup)
AIRRIDE_UI_QUICK_MAIN(AIRRIDE_QUICK_TEST_NAME)

#include "UiQuickMain.moc"
