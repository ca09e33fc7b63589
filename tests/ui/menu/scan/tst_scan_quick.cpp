#include "QuickTestSetup.h"
#include "SheetTestTools.h"
#include "app/theme/AppTheme.h"

#include <QtQuickTest>

// Qt Quick tests of the scan section and the pairing sheet, driven by mouse and keys.
class ScanQuickSetup : public QuickTestSetup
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

QUICK_TEST_MAIN_WITH_SETUP(tst_scan_quick, ScanQuickSetup)
#include "tst_scan_quick.moc"
