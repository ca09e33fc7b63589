# The pressure sensor section of the device menu: the files of this folder.
airride_menu_section(
    QML_FILES
        PressureSensorSectionView.qml
        PressureSensorCalCardView.qml
        CalibrationButton.qml
    SOURCES
        CalibrationText.h CalibrationText.cpp
        CalibrationSensorModel.h CalibrationSensorModel.cpp
        CalibrationSection.h CalibrationSection.cpp
        CalibrationChanges.h CalibrationChanges.cpp
)
