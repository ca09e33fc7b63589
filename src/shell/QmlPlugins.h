#pragma once

// The QML modules are static libraries: each one registers its types and
// files through a plugin that a program must import. Link `airride_qml` and
// include this header in exactly one source file of each program that loads
// QML (the one with main()); it imports every module the build contains.
// Load QML files by their qrc URL (qrc:/AirRide/<Module>/<File>.qml) and add
// kQmlImportPath to the engine's import paths.

#include "QmlImport.h"

#include <QtQml/qqmlextensionplugin.h>

#ifdef AIRRIDE_QML_HAS_STATE
Q_IMPORT_QML_PLUGIN(AirRide_StatePlugin)
#endif
#ifdef AIRRIDE_QML_HAS_THEME
Q_IMPORT_QML_PLUGIN(AirRide_ThemePlugin)
#endif
#ifdef AIRRIDE_QML_HAS_SCENE
Q_IMPORT_QML_PLUGIN(AirRide_ScenePlugin)
#endif
#ifdef AIRRIDE_QML_HAS_SHEETS
Q_IMPORT_QML_PLUGIN(AirRide_SheetsPlugin)
#endif
#ifdef AIRRIDE_QML_HAS_MAIN
Q_IMPORT_QML_PLUGIN(AirRide_MainPlugin)
#endif
#ifdef AIRRIDE_QML_HAS_MENU
Q_IMPORT_QML_PLUGIN(AirRide_MenuPlugin)
#endif
#ifdef AIRRIDE_QML_HAS_APP
Q_IMPORT_QML_PLUGIN(AirRide_AppPlugin)
#endif
