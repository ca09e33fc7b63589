import QtQuick
import QtQuick.Layouts
import AirRide.Sheets
import AirRide.State
import AirRide.Theme

// Login sheet: the controller's PIN, or the master password after a mode switch.
// Shown while the view model's showPinDialog is set.
BottomSheet {
    id: root

    required property MainViewModel viewModel

    objectName: "pinSheet"
    sheetHeight: viewModel.loginFlow.pinSaveNotice === "" && viewModel.loginFlow.pinChangeNotice === "" ? 310 : 334
    shown: viewModel.loginFlow.showPinDialog
    onDismissed: viewModel.loginFlow.showPinDialog = false

    // The sheet builds its content; the content reaches this sheet through
    // the context it is declared in, which the linter cannot follow.
    // qmllint disable unqualified
    content: Component {
        Item {
            // Return or Enter anywhere in the sheet is "BELÉPÉS".
            Keys.onReturnPressed: form.submit()
            Keys.onEnterPressed: form.submit()

            PinSheetForm {
                id: form
                objectName: "pinSheetForm"
                loginFlow: root.viewModel.loginFlow
                // Typing goes on in the field the mode shows; after a refusal
                // its text is selected, so the next attempt replaces it.
                onShowMasterChanged: (showMaster ? masterField : pinField).forceActiveFocus()
                onRefusalTextChanged: {
                    if (refusalText === "")
                        return
                    const field = showMaster ? masterField : pinField
                    field.forceActiveFocus()
                    field.selectAll()
                }
            }

            // The form lives in the content; the sheet's name follows it.
            Binding {
                target: root
                property: "title"
                value: form.title
            }

            ColumnLayout {
                id: fields
                anchors.centerIn: parent
                width: parent.width - 2 * 24
                spacing: 16

                Text {
                    objectName: "pinSheetTitle"
                    Layout.alignment: Qt.AlignHCenter
                    text: form.title
                    color: AppTheme.neonBlue
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontTitle
                    font.weight: Font.Black
                    font.letterSpacing: 2
                }

                SheetField {
                    id: pinField
                    objectName: "pinField"
                    visible: !form.showMaster
                    focus: true
                    Layout.fillWidth: true
                    placeholderText: qsTr("4 jegyű PIN")
                    numeric: true
                    outlined: true
                    outlineColor: AppTheme.neonBlue
                    onTextChanged: form.pinInput = text
                }

                SheetSwitch {
                    objectName: "savePinSwitch"
                    visible: !form.showMaster
                    Layout.fillWidth: true
                    text: qsTr("PIN mentése ehhez az eszközhöz")
                    checkedColor: AppTheme.neonBlue
                    labelPixelSize: AppTheme.fontSubtitle
                    checked: form.savePin
                    onToggled: form.savePin = checked
                }

                Text {
                    objectName: "pinSaveNotice"
                    // Read out too: Qt 6.4 leaves a plain Text off the bus.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    visible: !form.showMaster && text !== ""
                    Layout.fillWidth: true
                    text: root.viewModel.loginFlow.pinSaveNotice !== "" ? root.viewModel.loginFlow.pinSaveNotice
                                                              : root.viewModel.loginFlow.pinChangeNotice
                    wrapMode: Text.WordWrap
                    color: AppTheme.authOrange
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                }

                SheetTextButton {
                    objectName: "useMasterButton"
                    visible: !form.showMaster
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Elfelejtett PIN? Mesterjelszó használata")
                    textColor: AppTheme.authOrange
                    onClicked: form.showMaster = true
                }

                SheetField {
                    id: masterField
                    objectName: "masterField"
                    visible: form.showMaster
                    Layout.fillWidth: true
                    placeholderText: qsTr("Mesterjelszó")
                    outlined: true
                    outlineColor: AppTheme.authOrange
                    onTextChanged: form.masterInput = text
                }

                SheetTextButton {
                    objectName: "backToPinButton"
                    visible: form.showMaster
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Vissza a PIN kódhoz")
                    textColor: AppTheme.neonBlue
                    onClicked: form.showMaster = false
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    SheetButton {
                        objectName: "pinCancelButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: qsTr("MÉGSE")
                        textColor: AppTheme.textSecondary
                        fillColor: AppTheme.cardBackground
                        onClicked: form.cancel()
                    }

                    SheetButton {
                        objectName: "pinLoginButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: qsTr("BELÉPÉS")
                        textColor: AppTheme.deepBlack
                        fillColor: AppTheme.neonBlue
                        onClicked: form.submit()
                    }
                }
            }
            // The controller's refusal, in the gap under the field of its
            // mode, so it takes no row of its own. It is the content's child,
            // not the field's: the bus shows nothing inside a masked field.
            Text {
                readonly property Item field: form.showMaster ? masterField : pinField
                objectName: "pinRefusalText"
                // Read out too: Qt 6.4 leaves a plain Text off the bus.
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                x: fields.x + field.x + 4
                y: fields.y + field.y + field.height + 1
                visible: text !== ""
                text: form.refusalText
                textFormat: Text.PlainText
                color: AppTheme.neonRed
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontSmall
                font.weight: Font.DemiBold
            }
        }
    }
    // qmllint enable unqualified
}
