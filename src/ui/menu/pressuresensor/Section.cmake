# The pressure sensor section of the device menu: the files of this folder.
airride_menu_section(
    QML_FILES
        PressureSensorSectionView.qml
        SensorCalCardView.qml
        PressureSensorButton.qml
    SOURCES
        PressureSensorText.h PressureSensorText.cpp
        PressureSensorModel.h PressureSensorModel.cpp
        PressureSensorSection.h PressureSensorSection.cpp
        CalibrationChanges.h CalibrationChanges.cpp
)
