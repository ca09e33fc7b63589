# The saved devices section of the device menu: the files of this folder.
airride_menu_section(
    QML_FILES
        SavedDevicesSectionView.qml
        SavedDeviceCardView.qml
        SavedDevicesIconButton.qml
    SOURCES
        SavedDevicesText.h SavedDevicesText.cpp
        SavedDevicesModel.h SavedDevicesModel.cpp
)
