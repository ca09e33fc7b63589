# The Appearance section of the device menu (included by CMakeLists.txt).
qt_target_qml_sources(airride_menu
    QML_FILES
        AppearanceSectionView.qml
        AppearanceActionButton.qml
)
target_sources(airride_menu PRIVATE
    AppearanceForm.h AppearanceForm.cpp
)
