# The appearance section of the device menu: the files of this folder.
airride_menu_section(
    QML_FILES
        AppearanceSectionView.qml
        AppearanceActionButton.qml
    SOURCES
        AppearanceSection.h AppearanceSection.cpp
)
