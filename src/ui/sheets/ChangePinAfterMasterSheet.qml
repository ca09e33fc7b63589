import QtQuick
import QtQuick.Layouts
import AirRide.Sheets
import AirRide.State
import AirRide.Theme

// New-PIN sheet after a master-password login; shown while the view model's
// showChangePinAfterMaster is set. There is no cancel button.
BottomSheet {
    id: root

    required property MainViewModel viewModel

    objectName: "changePinAfterMasterSheet"
    title: qsTr("ÚJ PIN BEÁLLÍTÁSA")
    sheetHeight: viewModel.loginFlow.pinChangeNotice === "" ? 240 : 264
    shown: viewModel.loginFlow.showChangePinAfterMaster
    onDismissed: viewModel.loginFlow.showChangePinAfterMaster = false

    // The sheet builds its content; the content reaches this sheet through
    // the context it is declared in, which the linter cannot follow.
    // qmllint disable unqualified
    content: Component {
        Item {
            // Return or Enter anywhere in the sheet is "MENTÉS".
            Keys.onReturnPressed: form.save()
            Keys.onEnterPressed: form.save()

            ChangePinAfterMasterForm {
                id: form
                objectName: "changePinAfterMasterForm"
                loginFlow: root.viewModel.loginFlow
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 2 * 24
                spacing: 16

                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: root.title
                    color: AppTheme.neonGreen
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontTitle
                    font.weight: Font.Black
                    font.letterSpacing: 2
                }

                SheetField {
                    objectName: "newPinField"
                    focus: true
                    Layout.fillWidth: true
                    placeholderText: qsTr("Új 4 jegyű PIN")
                    numeric: true
                    outlined: true
                    outlineColor: AppTheme.neonGreen
                    onTextChanged: form.newPin = text
                }

                Text {
                    objectName: "newPinChangeNotice"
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

                SheetButton {
                    objectName: "newPinSaveButton"
                    Layout.fillWidth: true
                    text: qsTr("MENTÉS")
                    textColor: AppTheme.deepBlack
                    fillColor: form.canSave ? AppTheme.neonGreen : AppTheme.textDisabled
                    onClicked: form.save()
                }
            }
        }
    }
    // qmllint enable unqualified
}
