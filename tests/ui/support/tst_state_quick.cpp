#include "QuickTestSetup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(AirRide_StatePlugin)

// The view model as QML sees it, through the shared QML test rig.
QUICK_TEST_MAIN_WITH_SETUP(tst_state_quick, QuickTestSetup)
