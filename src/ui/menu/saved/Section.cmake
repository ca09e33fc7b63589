# The saved devices section of the device menu: the files of this folder.
airride_menu_section(
    QML_FILES
        SavedDevicesSectionView.qml
        SavedDevicesCard.qml
        SavedDevicesIconButton.qml
    SOURCES
        SavedDevicesRules.h SavedDevicesRules.cpp
        SavedDevicesModel.h SavedDevicesModel.cpp
)
