# The SavedDevices section of the device menu (included by CMakeLists.txt).
qt_target_qml_sources(airride_menu
    QML_FILES
        SavedDevicesSectionView.qml
        SavedDevicesCard.qml
        SavedDevicesIconButton.qml
)
target_sources(airride_menu PRIVATE
    SavedDevicesRules.h SavedDevicesRules.cpp
    SavedDevicesModel.h SavedDevicesModel.cpp
)
