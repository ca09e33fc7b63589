# The PressureSensor section of the device menu (included by CMakeLists.txt).
qt_target_qml_sources(airride_menu
    QML_FILES
        PressureSensorSectionView.qml
        PressureSensorCalCardView.qml
        CalibrationButton.qml
)
target_sources(airride_menu PRIVATE
    CalibrationText.h CalibrationText.cpp
    CalibrationSensorModel.h CalibrationSensorModel.cpp
    CalibrationSection.h CalibrationSection.cpp
    CalibrationChanges.h CalibrationChanges.cpp
)
