pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Menu
import AirRide.State
import AirRide.Theme

// The auto-hold section: the live pressures against the hold targets, the
// four preset cards, and the button that stops a running hold.
Item {
    id: root

    required property MainViewModel viewModel

    AutoHoldSection {
        id: section
        objectName: "autoHoldSection"
        viewModel: root.viewModel
    }

    Flickable {
        id: flickable
        objectName: "autoHoldFlickable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flickable.width - 2 * 16
            spacing: 14

            Text {
                text: qsTr("AUTOMATA NYOMÁSTARTÁS")
                color: AppTheme.neonBlue
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontSubtitle
                font.weight: Font.Black
                font.letterSpacing: 2
            }

            Text {
                Layout.fillWidth: true
                text: qsTr("Állítsd be tengelyenként a kívánt nyomást. A bekapcsolt értéket a vezérlő folyamatosan, automatikusan tartja. Egyszerre egy érték lehet aktív; kézi vezérlésnél (nyilak) a nyomástartás azonnal kikapcsol.")
                wrapMode: Text.Wrap
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
            }

            Rectangle {
                objectName: "statusBox"
                Layout.fillWidth: true
                implicitHeight: statusColumn.implicitHeight + 2 * 14
                radius: 12
                color: AppTheme.cardBackground
                border.width: 1
                border.color: AppTheme.toneSurface(section.holdTone, AppTheme.Border)

                ColumnLayout {
                    id: statusColumn
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 0

                        Item { Layout.fillWidth: true }
                        AutoHoldLiveColumn {
                            objectName: "liveFront"
                            label: qsTr("ELSŐ")
                            valueText: section.liveValueTexts[0]
                            valueColor: AppTheme.toneColor(section.liveValueTone)
                            unitText: section.unitTexts[0]
                            unitColor: AppTheme.toneColor(section.unitTones[0])
                        }
                        Item { Layout.fillWidth: true }
                        AutoHoldLiveColumn {
                            objectName: "liveCommon"
                            label: qsTr("KÖZÖS")
                            valueText: section.liveValueTexts[1]
                            valueColor: AppTheme.toneColor(section.liveValueTone)
                            unitText: section.unitTexts[1]
                            unitColor: AppTheme.toneColor(section.unitTones[1])
                        }
                        Item { Layout.fillWidth: true }
                        AutoHoldLiveColumn {
                            objectName: "liveRear"
                            label: qsTr("HÁTSÓ")
                            valueText: section.liveValueTexts[2]
                            valueColor: AppTheme.toneColor(section.liveValueTone)
                            unitText: section.unitTexts[2]
                            unitColor: AppTheme.toneColor(section.unitTones[2])
                        }
                        Item { Layout.fillWidth: true }
                    }

                    Text {
                        objectName: "statusLine"
                        // Shown literally: the preset name as typed, never as markup.
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: section.statusText
                        color: AppTheme.toneColor(section.statusTone)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontBody
                        font.bold: true
                    }
                }
            }

            Repeater {
                objectName: "presetRepeater"
                model: section.presetModel

                PresetCardView {
                    Layout.fillWidth: true
                    canUse: section.canUse
                    onSave: preset => section.savePreset(index, preset)
                    onToggle: on => section.setPresetHold(index, on)
                }
            }

            Button {
                objectName: "holdOffButton"
                visible: section.holdActive
                Layout.fillWidth: true
                topPadding: 14
                bottomPadding: 14
                opacity: down ? 0.7 : 1
                onClicked: section.turnHoldOff()
                Accessible.onPressAction: if (enabled) clicked()

                contentItem: Text {
                    text: qsTr("NYOMÁSTARTÁS KIKAPCSOLÁSA")
                    horizontalAlignment: Text.AlignHCenter
                    color: AppTheme.neonRed
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontBody
                    font.bold: true
                    font.letterSpacing: 1
                }

                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: AppTheme.neonRed
                        opacity: 0.18
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: AppTheme.transparent
                        border.width: 1
                        border.color: AppTheme.neonRed
                        opacity: 0.6
                    }
                }
            }
        }
    }
}
