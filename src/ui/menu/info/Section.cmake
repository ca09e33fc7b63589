# The info section of the device menu: the files of this folder.
airride_menu_section(
    QML_FILES
        InfoSectionView.qml
        InfoBox.qml
        InfoTitle.qml
    SOURCES
        RoundedPicture.h RoundedPicture.cpp
)
