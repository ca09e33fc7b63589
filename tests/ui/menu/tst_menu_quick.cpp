#include "QuickTestSetup.h"
#include "SheetTestTools.h"
#include "app/shell/QmlPlugins.h"
#include "app/theme/AppTheme.h"

#include <QtQuickTest>

// Qt Quick tests of the sheets: the real components, driven by mouse and keys.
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

QUICK_TEST_MAIN_WITH_SETUP(tst_menu_quick, MenuQuickSetup)
#include "tst_menu_quick.moc"
