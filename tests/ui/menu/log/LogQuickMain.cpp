// The main of the log section's Qt Quick test: as the menu's, on a
// QApplication, which the section's chart (Qt Charts) draws through.

#include "QuickTestSetup.h"
#include "SheetTestTools.h"
#include "ui/theme/AppTheme.h"

#include <QApplication>
#include <QtQuickTest>

class LogQuickSetup : public QuickTestSetup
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

int main(int argc, char **argv)
{
    // quick_test_main takes the application there is.
    QApplication application(argc, argv);
    LogQuickSetup setup;
    return quick_test_main_with_setup(argc, argv, "tst_log_quick", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "LogQuickMain.moc"
