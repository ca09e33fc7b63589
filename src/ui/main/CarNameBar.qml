import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Theme
import AirRide.Main

// The car name, upper-cased and pulsing, or its text field while edited.
Item {
    id: root

    property bool editing: false
    property string text
    property real pulse: 0

    signal editRequested()
    signal edited(string value)
    signal saveRequested()

    implicitHeight: editing ? editRow.implicitHeight : nameButton.implicitHeight

    Item {
        id: nameButton
        objectName: "carNameButton"
        visible: !root.editing
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: nameRow.implicitWidth
        implicitHeight: nameRow.implicitHeight
        width: implicitWidth
        height: implicitHeight

        Row {
            id: nameRow
            spacing: 8
            Text {
                objectName: "carNameText"
                anchors.verticalCenter: parent.verticalCenter
                text: MainScreenRules.displayCarName(root.text)
                font.family: AppTheme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Black
                font.letterSpacing: 5
                color: AppTheme.neonBlue
                opacity: 0.55 + 0.45 * root.pulse
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "pencil"
                size: 14
                color: AppTheme.textDisabled
            }
        }
        TapHandler { onTapped: root.editRequested() }
    }

    RowLayout {
        id: editRow
        visible: root.editing
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24

        TextField {
            id: field
            objectName: "carNameField"
            Layout.fillWidth: true
            text: root.text
            placeholderText: "Autónév / Rendszám"
            placeholderTextColor: AppTheme.textDisabled
            horizontalAlignment: TextInput.AlignHCenter
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
            font.bold: true
            color: AppTheme.textPrimary
            padding: 8
            background: Rectangle {
                radius: 8
                color: AppTheme.darkSurface
                border.width: 1
                border.color: AppTheme.neonBlue
            }
            onTextEdited: root.edited(text)
            // Return only ends the typing.
            onAccepted: focus = false
        }
        Item {
            objectName: "carNameSaveButton"
            implicitWidth: saveIcon.implicitWidth + 8
            implicitHeight: saveIcon.implicitHeight + 8
            SymbolIcon {
                id: saveIcon
                anchors.centerIn: parent
                name: "checkmark.circle.fill"
                size: 24
                color: AppTheme.neonGreen
            }
            TapHandler { onTapped: root.saveRequested() }
        }
    }
}
