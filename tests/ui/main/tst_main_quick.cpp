#include "QuickTestSetup.h"
#include "shell/QmlPlugins.h"
#include "ui/theme/AppTheme.h"

#include <QtQuickTest>

// Qt Quick tests of the main screen's widgets: the real components, driven
// by mouse and touch.
class MainQuickSetup : public QuickTestSetup
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QuickTestSetup::applicationAvailable();
        AppTheme::registerFonts();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_main_quick, MainQuickSetup)
#include "tst_main_quick.moc"
