# The log section of the device menu (included by the menu's CMakeLists.txt).
# Its chart is Qt Charts, which the QML engine loads with the section.
qt_target_qml_sources(airride_menu
    QML_FILES
        log/LogSectionView.qml
        log/LogChart.qml
        log/LogChipButton.qml
)
target_sources(airride_menu PRIVATE
    log/LogSection.h log/LogSection.cpp
    log/LogSectionText.h log/LogSectionText.cpp
)
target_link_libraries(airride_menu PUBLIC Qt6::Charts)
target_include_directories(airride_menu PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/log)
