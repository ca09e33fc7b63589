# The log section of the device menu: the files of this folder. Its chart is
# Qt Charts, which the QML engine loads with the section.
airride_menu_section(
    QML_FILES
        LogSectionView.qml
        LogChart.qml
        LogChipButton.qml
    SOURCES
        LogSection.h LogSection.cpp
        LogText.h LogText.cpp
)
target_link_libraries(airride_menu PUBLIC Qt6::Charts)
