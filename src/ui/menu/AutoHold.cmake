# The AutoHold section of the device menu (included by CMakeLists.txt).
qt_target_qml_sources(airride_menu
    QML_FILES
        AutoHoldSectionView.qml
        AutoHoldLiveColumn.qml
        PresetCardView.qml
        PresetIconButton.qml
        PresetPsiField.qml
)
target_sources(airride_menu PRIVATE
    AutoHoldSection.h AutoHoldSection.cpp
    AutoHoldText.h AutoHoldText.cpp
    PresetEditor.h PresetEditor.cpp
    PresetListModel.h PresetListModel.cpp
    PresetPsi.h PresetPsi.cpp
)
