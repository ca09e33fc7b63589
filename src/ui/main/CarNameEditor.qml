import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Theme

// The car name's text field and its save button, while the name is edited.
RowLayout {
    id: root

    property string text
    property int maximumLength: 32767

    signal edited(string value)
    signal saveRequested()

    TextField {
        id: field
        objectName: "carNameField"
        Layout.fillWidth: true
        text: root.text
        maximumLength: root.maximumLength
        placeholderText: qsTr("Autónév / Rendszám")
        Accessible.name: qsTr("Autónév vagy rendszám")
        placeholderTextColor: AppTheme.textDisabled
        horizontalAlignment: TextInput.AlignHCenter
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontHeading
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
        // Opened by a tap on the name: ready for typing.
        Component.onCompleted: forceActiveFocus()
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
        ActionArea {
            name: qsTr("Autónév mentése")
            cornerRadius: width / 2
            onActivated: root.saveRequested()
        }
    }
}
