#include "AppearanceTestFiles.h"
#include "QuickTestSetup.h"
#include "SheetTestTools.h"
#include "shell/QmlPlugins.h"
#include "ui/theme/AppTheme.h"

#include <QtQuickTest>

// Qt Quick tests of the appearance section: the real view, pressed with the mouse.
class AppearanceQuickSetup : public QuickTestSetup
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QuickTestSetup::applicationAvailable();
        SheetTestTools::registerQmlType();
        AppearanceTestFiles::registerQmlTypes();
        AppTheme::registerFonts();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_appearance_quick, AppearanceQuickSetup)
#include "tst_appearance_quick.moc"
