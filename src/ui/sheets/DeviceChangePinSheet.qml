import QtQuick
import QtQuick.Layouts
import AirRide.Sheets
import AirRide.State
import AirRide.Theme

// Change-PIN sheet of a saved controller, shown while `device` is set. The
// presenter clears `device` in onDismiss ("MÉGSE", a save, or dragging down).
BottomSheet {
    id: root

    required property MainViewModel viewModel
    // The savedDevice the sheet is opened for; only its name is shown.
    property var device: null

    signal dismiss()

    objectName: "deviceChangePinSheet"
    sheetHeight: viewModel.loginFlow.pinChangeNotice === "" ? 310 : 334
    shown: device !== null && device !== undefined
    onDismissed: root.dismiss()

    // The sheet builds its content; the content reaches this sheet through
    // the context it is declared in, which the linter cannot follow.
    // qmllint disable unqualified
    content: Component {
        Item {
            // Return or Enter anywhere in the sheet is "MENTÉS".
            Keys.onReturnPressed: form.save()
            Keys.onEnterPressed: form.save()

            DeviceChangePinForm {
                id: form
                objectName: "deviceChangePinForm"
                loginFlow: root.viewModel.loginFlow
                onDismissRequested: root.dismiss()
                // Read once: the title keeps the name while the sheet slides away.
                Component.onCompleted: deviceName = root.device ? root.device.name : ""
            }

            // The form lives in the content; the sheet's name follows it.
            Binding {
                target: root
                property: "title"
                value: form.title
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 2 * 24
                spacing: 14

                Text {
                    objectName: "deviceChangePinTitle"
                    // Shown literally: the advertised name, never as markup.
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: parent.width
                    text: form.title
                    color: AppTheme.neonBlue
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontHeading
                    font.weight: Font.Black
                    elide: Text.ElideRight
                }

                SheetField {
                    objectName: "deviceNewPinField"
                    focus: true
                    Layout.fillWidth: true
                    placeholderText: qsTr("Új 4 jegyű PIN")
                    numeric: true
                    onTextChanged: form.newPin = text
                }

                SheetSwitch {
                    objectName: "useMasterSwitch"
                    Layout.fillWidth: true
                    text: qsTr("Mesterjelszó használata")
                    checkedColor: AppTheme.authOrange
                    labelPixelSize: AppTheme.fontBody
                    checked: form.useMaster
                    onToggled: form.useMaster = checked
                }

                SheetField {
                    objectName: "deviceMasterField"
                    visible: form.useMaster
                    Layout.fillWidth: true
                    placeholderText: qsTr("Mesterjelszó")
                    onTextChanged: form.masterPw = text
                }

                Text {
                    objectName: "devicePinChangeNotice"
                    // Read out too: Qt 6.4 leaves a plain Text off the bus.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: root.viewModel.loginFlow.pinChangeNotice
                    wrapMode: Text.WordWrap
                    color: AppTheme.authOrange
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    SheetButton {
                        objectName: "deviceCancelButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: qsTr("MÉGSE")
                        textColor: AppTheme.textSecondary
                        fillColor: AppTheme.cardBackground
                        onClicked: root.dismiss()
                    }

                    SheetButton {
                        objectName: "deviceSaveButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: qsTr("MENTÉS")
                        textColor: AppTheme.deepBlack
                        fillColor: form.canSave ? AppTheme.neonBlue : AppTheme.textDisabled
                        onClicked: form.save()
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
