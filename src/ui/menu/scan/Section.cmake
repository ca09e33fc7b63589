# The scan section of the device menu: the files of this folder.
airride_menu_section(
    QML_FILES
        ScanSectionView.qml
        ScanButton.qml
        ScanResultCardView.qml
    SOURCES
        ScanResultsModel.h ScanResultsModel.cpp
        ScanSection.h ScanSection.cpp
)
