pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import AirRide.Menu
import AirRide.State
import AirRide.Theme

// The "ÚJ ESZKÖZ KERESÉSE" section: the scan button, then the controllers
// the scan found or, while there are none, a status text.
Item {
    id: root

    required property MainViewModel viewModel

    // The user chose the scanned controller of this id to pair.
    signal scannedSelected(string deviceId)

    ScanSection {
        id: section
        objectName: "scanSectionState"
        viewModel: root.viewModel
    }

    Flickable {
        id: flick
        objectName: "scanFlickable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: column
            objectName: "scanColumn"
            x: 16
            y: 16
            width: flick.width - 2 * 16
            spacing: 14

            ScanButton {
                objectName: "scanButton"
                width: parent.width
                scanning: section.scanning
                // Nothing to scan with while the adapter is off.
                enabled: section.radioOn
                text: section.buttonText
                onClicked: section.startScan()
            }

            Text {
                objectName: "scanNotice"
                visible: text !== ""
                width: parent.width
                // The name as the controller advertised it, never as markup.
                textFormat: Text.PlainText
                text: section.notice
                color: AppTheme.toneColor(section.noticeTone)
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Text {
                objectName: "scanStatusText"
                visible: section.statusVisible
                width: parent.width
                topPadding: 30
                text: section.statusText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Repeater {
                objectName: "scanResultsRepeater"
                model: section.results

                ScanResultCardView {
                    width: column.width
                    onPairRequested: (deviceId) => root.scannedSelected(deviceId)
                }
            }
        }
    }
}
