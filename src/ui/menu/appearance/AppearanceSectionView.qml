import QtQuick
import QtQuick.Controls
import AirRide.Menu
import AirRide.State
import AirRide.Theme

// "MEGJELENÉS": a photo of the user's own as the main screen's background
// for the active controller, or back to the carbon-fibre one.
Item {
    id: root

    required property MainViewModel viewModel

    property PhotoPicker photoPicker: null

    AppearanceSection {
        id: form
        objectName: "appearanceForm"
        viewModel: root.viewModel
        photoPicker: root.photoPicker
    }

    Flickable {
        id: scroller
        objectName: "appearanceScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * column.padding
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: column

            readonly property real padding: 16

            x: padding
            y: padding
            width: scroller.width - 2 * padding
            spacing: 14

            Text {
                objectName: "appearanceTitle"
                width: parent.width
                text: qsTr("FŐKÉPERNYŐ HÁTTÉRKÉP")
                color: AppTheme.neonBlue
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontSubtitle
                font.weight: Font.Black
                font.letterSpacing: 2
                wrapMode: Text.WordWrap
            }

            Text {
                objectName: "appearanceHint"
                width: parent.width
                text: qsTr("Válassz saját fotót az autóról a galériából, vagy használd az alapértelmezett Carbon Fiber hátteret.")
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                wrapMode: Text.WordWrap
            }

            AppearanceActionButton {
                objectName: "pickPhotoButton"
                width: parent.width
                topPadding: 14
                bottomPadding: 14
                text: qsTr("SAJÁT HÁTTÉRKÉP KIVÁLASZTÁSA")
                symbol: "photo.on.rectangle.angled"
                accent: AppTheme.neonBlue
                fontSize: AppTheme.fontBody
                letterSpacing: 1
                fillOpacity: 0.15
                outlineOpacity: 0.65
                onClicked: form.pickPhoto()
            }

            Text {
                objectName: "pickerUnavailableText"
                width: parent.width
                visible: form.pickerMessage !== ""
                text: form.pickerMessage
                color: AppTheme.neonRed
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                wrapMode: Text.WordWrap
            }

            AppearanceActionButton {
                objectName: "resetBackgroundButton"
                width: parent.width
                visible: form.hasCustomBackground
                topPadding: 12
                bottomPadding: 12
                text: qsTr("ALAPÉRTELMEZETT CARBON HÁTTÉR VISSZAÁLLÍTÁSA")
                symbol: "trash"
                accent: AppTheme.neonRed
                fontSize: AppTheme.fontSmall
                fillOpacity: 0.12
                outlineOpacity: 0.5
                onClicked: form.resetBackground()
            }
        }
    }
}
