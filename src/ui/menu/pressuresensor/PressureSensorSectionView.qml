pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Menu
import AirRide.State
import AirRide.Theme

// The pressure-sensor calibration section: the converter's status, one card
// per sensor and the save box. What changed since the last confirmed save
// lives in PressureSensorSection, for as long as the section is shown.
Item {
    id: root

    required property MainViewModel viewModel

    objectName: "pressureSensorSection"

    PressureSensorSection {
        id: section
        objectName: "calibrationSection"
        viewModel: root.viewModel
    }

    PressureSensorModel {
        id: sensors
        viewModel: root.viewModel
    }

    Component.onCompleted: section.appear()

    Flickable {
        id: flickable
        objectName: "pressureSensorScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 2 * 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: flickable.width - 2 * 16
            spacing: 14

            Text {
                text: qsTr("NYOMÁSMÉRŐK KALIBRÁLÁSA")
                color: AppTheme.neonBlue
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontSubtitle
                font.weight: Font.Black
                font.letterSpacing: 2
            }

            Text {
                Layout.fillWidth: true
                text: qsTr("Alul az élő nyomásértékek kalibrációja után a kalibrált értékeket a „MENTÉS AZ ESZKÖZBE” gombbal tárolhatod a vezérlő EEPROM-jában (NVS).")
                wrapMode: Text.Wrap
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
            }

            Rectangle {
                objectName: "moduleStatusBox"
                Layout.fillWidth: true
                implicitHeight: statusRow.implicitHeight + 2 * 12
                radius: 10
                color: AppTheme.cardBackground
                border.width: 1
                border.color: AppTheme.toneSurface(section.moduleTone, AppTheme.StatusBorder)

                RowLayout {
                    id: statusRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10

                    SymbolIcon {
                        objectName: "moduleStatusIcon"
                        name: section.statusIcon
                        size: 20
                        color: AppTheme.toneColor(section.moduleTone)
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            objectName: "moduleStatusText"
                            Layout.fillWidth: true
                            text: section.statusText
                            wrapMode: Text.Wrap
                            color: AppTheme.toneColor(section.moduleTone)
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontSubtitle
                            font.bold: true
                        }

                        Text {
                            objectName: "moduleFaultAdvice"
                            Layout.fillWidth: true
                            visible: section.showsFaultAdvice
                            text: section.faultAdvice
                            wrapMode: Text.Wrap
                            color: AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontSmall
                        }
                    }
                }
            }

            Repeater {
                model: sensors

                delegate: SensorCalCardView {
                    required property int sensor
                    required title
                    required psi
                    required voltage
                    required cal

                    objectName: "sensorCard" + sensor
                    Layout.fillWidth: true
                    enabled: section.cardsEnabled
                    zeroQuestion: section.zeroAskedSensor === sensor ? section.zeroQuestion : ""
                    onZero: section.zero(sensor)
                    onConfirmZero: section.confirmZero()
                    onCancelZero: section.cancelZero()
                    onSpan: referencePsi => section.span(sensor, referencePsi)
                    onReset: section.reset(sensor)
                }
            }

            Rectangle {
                objectName: "saveBox"
                Layout.fillWidth: true
                implicitHeight: saveColumn.implicitHeight + 2 * 14
                radius: 12
                color: AppTheme.cardBackground
                border.width: 1
                border.color: AppTheme.toneSurface(section.unsavedTone, AppTheme.Border)

                ColumnLayout {
                    id: saveColumn
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 10

                    Text {
                        objectName: "saveStatusText"
                        Layout.fillWidth: true
                        text: section.saveStatusText
                        wrapMode: Text.Wrap
                        color: AppTheme.toneColor(section.saveTone)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontBody
                        font.weight: Font.DemiBold
                    }

                    PressureSensorButton {
                        objectName: "saveButton"
                        Layout.fillWidth: true
                        topPadding: 14
                        bottomPadding: 14
                        enabled: section.canSave
                        text: qsTr("MENTÉS AZ ESZKÖZBE (EEPROM)")
                        iconName: "square.and.arrow.down.fill"
                        pixelSize: AppTheme.fontBody
                        letterSpacing: 1
                        radius: 10
                        textColor: AppTheme.toneColor(AppTheme.Info, section.canSave)
                        fillColor: AppTheme.toneSurface(AppTheme.Info, AppTheme.Fill, section.canSave)
                        borderColor: AppTheme.toneSurface(AppTheme.Info, AppTheme.Border)
                        onClicked: section.save()
                    }
                }
            }
        }
    }
}
