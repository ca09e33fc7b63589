#include "QuickTestSetup.h"
#include "SheetTestTools.h"
#include "app/shell/QmlPlugins.h"
#include "app/theme/AppTheme.h"

#include <QtQuickTest>

// Qt Quick tests of the auto-hold section over the simulated controllers.
class AutoHoldQuickSetup : public QuickTestSetup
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

QUICK_TEST_MAIN_WITH_SETUP(tst_autohold_quick, AutoHoldQuickSetup)
#include "tst_autohold_quick.moc"
