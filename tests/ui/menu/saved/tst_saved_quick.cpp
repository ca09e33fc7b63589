#include "QuickTestSetup.h"
#include "SheetTestTools.h"
#include "app/shell/QmlPlugins.h"
#include "app/theme/AppTheme.h"

#include <QtQuickTest>

// Qt Quick tests of the saved-devices section: the real view, driven by the mouse.
class SavedQuickSetup : public QuickTestSetup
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

QUICK_TEST_MAIN_WITH_SETUP(tst_saved_quick, SavedQuickSetup)
#include "tst_saved_quick.moc"
