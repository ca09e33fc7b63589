#include "PressureTestTools.h"
#include "QuickTestSetup.h"
#include "ui/theme/AppTheme.h"

#include <QtQuickTest>

// Qt Quick tests of the pressure section: the real view over the simulated controllers.
class PressureQuickSetup : public QuickTestSetup
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QuickTestSetup::applicationAvailable();
        PressureTestTools::registerQmlType();
        AppTheme::registerFonts();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_pressuresensor_quick, PressureQuickSetup)
#include "tst_pressuresensor_quick.moc"
