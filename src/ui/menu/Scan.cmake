# The Scan section of the device menu (included by CMakeLists.txt).
qt_target_qml_sources(airride_menu
    QML_FILES
        ScanSectionView.qml
        ScanButton.qml
        ScanResultCard.qml
        ConnectScannedPinSheet.qml
)
target_sources(airride_menu PRIVATE
    ScanResultsModel.h ScanResultsModel.cpp
    ScanSectionState.h ScanSectionState.cpp
    ConnectScannedPinForm.h ConnectScannedPinForm.cpp
)
