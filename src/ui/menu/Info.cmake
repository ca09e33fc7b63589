# The Info section of the device menu (included by CMakeLists.txt).
qt_target_qml_sources(airride_menu
    QML_FILES
        InfoSectionView.qml
        InfoBox.qml
        InfoTitle.qml
)
target_sources(airride_menu PRIVATE
    RoundedPicture.h RoundedPicture.cpp
)
