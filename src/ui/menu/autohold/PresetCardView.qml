import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Menu
import AirRide.State
import AirRide.Theme

// One hold preset: its name and targets as editable fields, the save button
// while edited, and the switch that holds its stored targets. What is typed
// stays while this card keeps its position and its stored preset.
Rectangle {
    id: card

    required property int index
    required property pressurePreset preset
    required property bool isActive
    /// The section's canUse: the switch works.
    property bool canUse: false

    signal toggle(bool on)
    signal save(pressurePreset preset)

    objectName: "presetCard" + index
    implicitHeight: content.implicitHeight + 2 * 14
    radius: 12
    color: AppTheme.toneSurface(editor.activeTone, AppTheme.Frame)
    border.color: AppTheme.toneSurface(editor.activeTone, AppTheme.FrameBorder)
    border.width: editor.frameBorderWidth

    PresetEditor {
        id: editor
        objectName: "presetEditor"
        index: card.index
        preset: card.preset
        isActive: card.isActive
        enabled: card.canUse
        onSaveRequested: preset => card.save(preset)
        onToggleRequested: on => card.toggle(on)
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true

            Rectangle {
                implicitWidth: badge.implicitWidth + 2 * 8
                implicitHeight: badge.implicitHeight + 2 * 4
                radius: 6
                color: AppTheme.darkSurface

                Text {
                    id: badge
                    objectName: "indexBadge"
                    anchors.centerIn: parent
                    text: editor.badgeText
                    color: AppTheme.neonBlue
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                    font.bold: true
                }
            }

            TextField {
                objectName: "nameField"
                Accessible.name: qsTr("%1. érték neve").arg(card.index + 1)
                visible: editor.editingName
                Layout.fillWidth: true
                text: editor.name
                onTextEdited: editor.name = text
                maximumLength: editor.maxNameLength
                placeholderText: qsTr("Név")
                padding: 6
                color: AppTheme.textPrimary
                placeholderTextColor: AppTheme.textDisabled
                selectionColor: AppTheme.neonBlue
                selectedTextColor: AppTheme.deepBlack
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontSubtitle
                font.bold: true
                background: Rectangle {
                    radius: 6
                    color: AppTheme.darkSurface
                }
            }

            PresetIconButton {
                objectName: "confirmNameButton"
                Accessible.name: qsTr("%1. érték: név kész").arg(card.index + 1)
                visible: editor.editingName
                symbol: "checkmark"
                symbolColor: AppTheme.neonGreen
                onClicked: editor.editingName = false
            }

            Text {
                objectName: "nameText"
                // Shown literally: as typed, never as markup.
                textFormat: Text.PlainText
                visible: !editor.editingName
                // Fills the row, standing for the flexible space after the name.
                Layout.fillWidth: true
                text: editor.name
                // The longest name the field takes fits on two lines.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontHeading
                font.bold: true
            }

            PresetIconButton {
                objectName: "editNameButton"
                Accessible.name: qsTr("%1. érték: név szerkesztése").arg(card.index + 1)
                visible: !editor.editingName
                symbol: "pencil"
                onClicked: editor.editingName = true
            }

            Item {
                objectName: "activeBadge"
                visible: card.isActive
                implicitWidth: activeText.implicitWidth + 2 * 10
                implicitHeight: activeText.implicitHeight + 2 * 4

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: AppTheme.neonGreen
                    opacity: 0.2
                }
                Text {
                    id: activeText
                    anchors.centerIn: parent
                    text: qsTr("AKTÍV")
                    color: AppTheme.neonGreen
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                    font.weight: Font.Black
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 4

                Text {
                    text: qsTr("Első tengely (psi)")
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                }
                PresetPsiField {
                    objectName: "frontField"
                    Accessible.name: qsTr("%1: első tengely (psi)").arg(card.preset.name)
                    Layout.fillWidth: true
                    placeholderText: "65"
                    text: editor.frontText
                    onTextEdited: editor.frontText = text
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 4

                Text {
                    text: qsTr("Hátsó tengely (psi)")
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                }
                PresetPsiField {
                    objectName: "rearField"
                    Accessible.name: qsTr("%1: hátsó tengely (psi)").arg(card.preset.name)
                    Layout.fillWidth: true
                    placeholderText: "52"
                    text: editor.rearText
                    onTextEdited: editor.rearText = text
                }
            }
        }

        Button {
            id: saveButton
            objectName: "saveButton"
            visible: editor.isDirty
            enabled: editor.isValid
            Layout.fillWidth: true
            topPadding: 10
            bottomPadding: 10
            opacity: down ? 0.7 : 1
            onClicked: editor.requestSave()
            Accessible.onPressAction: if (enabled) clicked()
            Accessible.description: enabled ? "" : qsTr("Nem használható.")

            // Built with the control anyway, so its parts may have ids.
            contentItem: Item { // qmllint disable deferred-property-id
                implicitHeight: saveLabel.implicitHeight
                implicitWidth: saveLabel.implicitWidth

                Row {
                    id: saveLabel
                    anchors.centerIn: parent
                    spacing: 6

                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "square.and.arrow.down"
                        color: AppTheme.toneColor(editor.saveTone)
                        size: 14
                    }
                    Text {
                        objectName: "saveLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("MÓDOSÍTÁS MENTÉSE")
                        color: AppTheme.toneColor(editor.saveTone)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontBody
                        font.bold: true
                    }
                }
            }

            background: Item {
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: AppTheme.authOrange
                    opacity: 0.2
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: AppTheme.transparent
                    border.width: 1
                    border.color: AppTheme.authOrange
                    opacity: 0.6
                }
            }
        }

        Button {
            objectName: "holdSwitchButton"
            enabled: editor.switchEnabled
            Layout.fillWidth: true
            topPadding: 13
            bottomPadding: 13
            leftPadding: 8
            rightPadding: 8
            opacity: down ? 0.7 : 1
            onClicked: editor.requestToggle()
            Accessible.name: qsTr("%1: %2").arg(card.preset.name).arg(editor.switchText)
            Accessible.onPressAction: if (enabled) clicked()
            // The bus of Qt 6.4 does not say a control is disabled; this does.
            Accessible.description: enabled ? "" : qsTr("Nem használható.")

            // Built with the control anyway, so its parts may have ids.
            contentItem: Item { // qmllint disable deferred-property-id
                implicitHeight: switchLabel.implicitHeight
                implicitWidth: switchLabel.implicitWidth

                RowLayout {
                    id: switchLabel
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width)
                    spacing: 8

                    SymbolIcon {
                        name: editor.switchIcon
                        color: AppTheme.toneColor(editor.activeTone)
                        size: 20
                    }
                    Text {
                        objectName: "switchLabel"
                        Layout.fillWidth: true
                        text: editor.switchText
                        wrapMode: Text.Wrap
                        color: AppTheme.toneColor(editor.activeTone)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontBody
                        font.weight: Font.DemiBold
                    }
                }
            }

            background: Rectangle {
                radius: 10
                color: AppTheme.toneSurface(editor.activeTone, AppTheme.SwitchFill)
                border.width: 1.5
                border.color: AppTheme.toneSurface(editor.activeTone, AppTheme.Border)
            }
        }
    }
}
