# The automatic hold section of the device menu: the files of this folder.
airride_menu_section(
    QML_FILES
        AutoHoldSectionView.qml
        AutoHoldLiveColumn.qml
        PresetCardView.qml
        PresetIconButton.qml
        PresetPsiField.qml
    SOURCES
        AutoHoldSection.h AutoHoldSection.cpp
        AutoHoldText.h AutoHoldText.cpp
        PresetEditor.h PresetEditor.cpp
        PresetListModel.h PresetListModel.cpp
        PresetPsiText.h PresetPsiText.cpp
)
