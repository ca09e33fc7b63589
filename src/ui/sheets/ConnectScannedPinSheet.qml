import QtQuick
import QtQuick.Layouts
import AirRide.Sheets
import AirRide.Theme

// The pairing sheet of a scanned controller, shown while `scanned` is set.
// It keeps no state: the PIN and the save choice are the presenter's, lent
// to the sheet and changed only through the edited signals.
BottomSheet {
    id: root

    // The ScannedDevice to pair; null hides the sheet.
    property var scanned: null
    // The PIN and the save choice, owned by the menu and lent to the sheet.
    property string pinInput
    property bool savePin: true
    // The factory PIN the field hints at (a setting of the app); empty for none.
    property string factoryPinHint
    // Why the PIN cannot be remembered now; empty when it can.
    property string pinSaveNotice

    signal pinInputEdited(string value)
    signal savePinEdited(bool value)
    signal connectRequested()
    signal cancelRequested()

    objectName: "connectScannedPinSheet"
    sheetHeight: pinSaveNotice === "" ? 280 : 304
    shown: scanned !== null && scanned !== undefined
    onDismissed: root.cancelRequested()

    // The sheet builds its content; the content reaches this sheet through
    // the context it is declared in, which the linter cannot follow.
    // qmllint disable unqualified
    content: Component {
        Item {
            // Return or Enter anywhere in the sheet is "CSATLAKOZÁS".
            Keys.onReturnPressed: form.submit()
            Keys.onEnterPressed: form.submit()

            ConnectScannedPinForm {
                id: form
                objectName: "connectScannedPinForm"
                pinInput: root.pinInput
                factoryPinHint: root.factoryPinHint
                onConnectRequested: root.connectRequested()
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 2 * 24
                spacing: 16

                Text {
                    objectName: "connectScannedTitle"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: parent.width
                    // Read once: the title keeps the name while the sheet slides away.
                    Component.onCompleted: {
                        text = root.scanned ? root.scanned.name : ""
                        root.title = text
                    }
                    textFormat: Text.PlainText
                    color: AppTheme.neonBlue
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontHeading
                    font.weight: Font.Black
                    elide: Text.ElideRight
                }

                SheetField {
                    id: pinField
                    objectName: "connectScannedPinField"
                    focus: true
                    Layout.fillWidth: true
                    placeholderText: form.placeholder
                    label: qsTr("%1 PIN-kódja").arg(root.scanned ? root.scanned.name : "")
                    outlined: true
                    outlineColor: AppTheme.neonBlue
                    numeric: true
                    Component.onCompleted: text = root.pinInput
                    // The field filters first; only the kept digits reach the presenter.
                    onTextChanged: {
                        if (text !== root.pinInput && text === DigitFilter.filter(text))
                            root.pinInputEdited(text)
                    }

                    Connections {
                        target: root
                        function onPinInputChanged() {
                            if (pinField.text !== root.pinInput)
                                pinField.text = root.pinInput
                        }
                    }
                }

                SheetSwitch {
                    objectName: "connectScannedSavePinSwitch"
                    Layout.fillWidth: true
                    text: qsTr("PIN mentése ehhez az eszközhöz")
                    checkedColor: AppTheme.neonBlue
                    labelPixelSize: AppTheme.fontBody
                    checked: root.savePin
                    onToggled: root.savePinEdited(checked)
                }

                Text {
                    objectName: "connectScannedPinSaveNotice"
                    // Read out too: Qt 6.4 leaves a plain Text off the bus.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: root.pinSaveNotice
                    wrapMode: Text.WordWrap
                    color: AppTheme.authOrange
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    SheetButton {
                        objectName: "connectScannedCancelButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: qsTr("MÉGSE")
                        textColor: AppTheme.textSecondary
                        fillColor: AppTheme.cardBackground
                        onClicked: root.cancelRequested()
                    }

                    SheetButton {
                        objectName: "connectScannedConnectButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: qsTr("CSATLAKOZÁS")
                        textColor: AppTheme.deepBlack
                        fillColor: form.canConnect ? AppTheme.neonGreen : AppTheme.textDisabled
                        onClicked: form.submit()
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
