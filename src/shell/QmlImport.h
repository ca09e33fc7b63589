#pragma once

// Where the QML modules' qmldir files live: qt_add_qml_module with
// RESOURCE_PREFIX / puts module A.B at qrc:/A/B/. Qt 6.4's engines do not
// look there by themselves.
inline constexpr char kQmlImportPath[] = "qrc:/";
