pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Menu
import AirRide.Sheets
import AirRide.State
import AirRide.Theme

// The device menu: header, a scrolling row of six section tabs and the
// selected section below them. It also presents what the sections ask for:
// the delete alert, the change-PIN sheet and the pairing sheet.
Rectangle {
    id: root

    required property MainViewModel viewModel
    // The section shown; the route sets where a visit starts.
    property alias currentSection: menuState.currentSection
    // Handed on to the appearance section.
    property QtObject photoPicker: null
    // Handed on to the log section, for its export.
    property QtObject saveFileChooser: null

    signal navigateBack()

    color: AppTheme.deepBlack
    // Escape goes back to the main screen; an open sheet or alert takes it first.
    focus: true
    Keys.onEscapePressed: root.navigateBack()

    // A modal that closed gives the keys back to the menu, unless another
    // one opened meanwhile (a master login leads from one sheet to the next).
    function takeKeysBack() {
        for (const modal of [pinSheet, newPinSheet, deviceSheet, pairingSheet, deleteAlert]) {
            if (modal.visible)
                return
        }
        root.forceActiveFocus()
    }

    DeviceMenu {
        id: menuState
        viewModel: root.viewModel
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "menuHeader"
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 2 * 10
            color: AppTheme.darkSurface

            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 10
                anchors.bottomMargin: 10
                spacing: 12

                Item {
                    objectName: "menuBackButton"
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "arrow.left"
                        size: 18
                        bold: true
                        color: AppTheme.textPrimary
                    }
                    ActionArea {
                        name: qsTr("Vissza")
                        onActivated: root.navigateBack()
                    }
                }

                Text {
                    text: qsTr("ESZKÖZKEZELŐ")
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: AppTheme.neonBlue
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontHeading
                    font.weight: Font.Black
                    font.letterSpacing: 3
                }

                Item { Layout.fillWidth: true }

                Item {
                    objectName: "menuScanButton"
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "magnifyingglass"
                        size: 18
                        bold: true
                        color: AppTheme.neonBlue
                    }
                    ActionArea {
                        name: qsTr("Új vezérlő keresése")
                        onActivated: menuState.scanShortcut()
                    }
                }
            }
        }

        Rectangle {
            objectName: "menuTabRow"
            Layout.fillWidth: true
            implicitHeight: tabs.implicitHeight
            color: AppTheme.darkSurface

            Flickable {
                id: tabStrip
                objectName: "menuTabStrip"
                anchors.fill: parent
                contentWidth: tabs.implicitWidth
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                // An ordinary mouse wheel turns vertically: it scrolls the
                // row sideways too, as does a sideways wheel or touchpad.
                WheelHandler {
                    objectName: "menuTabWheel"
                    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                    onWheel: event => {
                        const delta = Math.abs(event.angleDelta.y) > Math.abs(event.angleDelta.x)
                                    ? event.angleDelta.y : event.angleDelta.x
                        const most = Math.max(0, tabStrip.contentWidth - tabStrip.width)
                        tabStrip.contentX = Math.min(most, Math.max(0, tabStrip.contentX - delta / 2))
                    }
                }

                // Scrolls just far enough for a tab at x, w wide, to be seen
                // whole: the selected one, as when the menu opens at a late section.
                function reveal(x, w) {
                    if (contentWidth <= width)
                        return
                    const left = x - tabs.leftPadding
                    const right = x + w + tabs.rightPadding
                    if (left < contentX)
                        contentX = Math.max(0, left)
                    else if (right > contentX + width)
                        contentX = Math.min(contentWidth - width, right - width)
                }

                Row {
                    id: tabs
                    leftPadding: 8
                    rightPadding: 8
                    spacing: 8

                    Repeater {
                        model: menuState.sectionTitles

                        Item {
                            id: tab
                            required property int index
                            required property string modelData
                            readonly property bool selected: menuState.currentSection === index

                            objectName: "menuTab" + index
                            implicitWidth: caption.implicitWidth
                            implicitHeight: tabColumn.implicitHeight

                            Column {
                                id: tabColumn
                                width: parent.width
                                spacing: 8

                                Text {
                                    id: caption
                                    objectName: "menuTabTitle" + tab.index
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    leftPadding: 10
                                    rightPadding: 10
                                    topPadding: 12
                                    text: tab.modelData
                                    wrapMode: Text.NoWrap
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: AppTheme.fontSmall
                                    font.bold: tab.selected
                                    font.letterSpacing: 0.6
                                    color: tab.selected ? AppTheme.neonBlue : AppTheme.textSecondary
                                    Behavior on color {
                                        ColorAnimation {
                                            duration: 200
                                            easing.type: Easing.BezierSpline
                                            easing.bezierCurve: SpringParameters.easeInOut
                                        }
                                    }
                                }
                                Rectangle {
                                    objectName: "menuTabUnderline" + tab.index
                                    width: parent.width
                                    height: 2.5
                                    color: tab.selected ? AppTheme.neonBlue : AppTheme.transparent
                                    Behavior on color {
                                        ColorAnimation {
                                            duration: 200
                                            easing.type: Easing.BezierSpline
                                            easing.bezierCurve: SpringParameters.easeInOut
                                        }
                                    }
                                }
                            }

                            function revealIfSelected() {
                                if (selected)
                                    tabStrip.reveal(x, width)
                            }
                            onSelectedChanged: revealIfSelected()
                            onXChanged: revealIfSelected()
                            Connections {
                                target: tabStrip
                                function onContentWidthChanged() { tab.revealIfSelected() }
                                function onWidthChanged() { tab.revealIfSelected() }
                            }

                            ActionArea {
                                name: tab.modelData
                                description: tab.selected ? qsTr("kiválasztva") : ""
                                cornerRadius: 4
                                Accessible.role: Accessible.PageTab
                                Accessible.selectable: true
                                Accessible.selected: tab.selected
                                onActivated: menuState.currentSection = tab.index
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.cardBorder
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            // No section draws over the header, whatever it scrolls.
            clip: true

            // Each section is loaded by its address when selected, and dropped
            // with its local state when another is.
            Loader {
                id: section
                objectName: "menuSection"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(620, parent.width)

                function load() {
                    const properties = {}
                    if (menuState.sectionTakesViewModel)
                        properties.viewModel = root.viewModel
                    if (menuState.sectionTakesPhotoPicker)
                        properties.photoPicker = root.photoPicker
                    if (menuState.sectionTakesSaveFileChooser)
                        properties.saveFileChooser = root.saveFileChooser
                    setSource(menuState.sectionViewUrl, properties)
                }

                Component.onCompleted: load()
                Connections {
                    target: menuState
                    function onCurrentSectionChanged() { section.load() }
                }
                // Each section asks for what it has a signal for.
                Connections {
                    target: section.item
                    ignoreUnknownSignals: true
                    function onDeleteRequested(deviceId) { menuState.requestDelete(deviceId) }
                    function onChangePinRequested(deviceId) { menuState.requestPinChange(deviceId) }
                    function onScannedSelected(deviceId) { menuState.selectScanned(deviceId) }
                }
            }
        }
    }

    Dialog {
        id: deleteAlert
        objectName: "deleteAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(320, root.width - 48)
        modal: true
        closePolicy: Popup.CloseOnEscape
        title: qsTr("Eszköz törlése")
        padding: 16
        // Dark whatever palette the window passes down.
        palette.window: AppTheme.cardBackground
        palette.windowText: AppTheme.textPrimary
        palette.button: AppTheme.darkSurface
        palette.buttonText: AppTheme.textPrimary
        palette.mid: AppTheme.cardBorder
        palette.dark: AppTheme.darkSurface
        palette.light: AppTheme.cardBorder

        // The screen behind dims, and the alert's edge is brighter than a
        // card's, so it does not read as one more card.
        Overlay.modal: Rectangle {
            color: AppTheme.scrim
        }
        background: Rectangle {
            radius: 12
            color: AppTheme.cardBackground
            border.width: 1
            border.color: AppTheme.textDisabled
        }
        header: Text {
            objectName: "deleteAlertTitle"
            text: deleteAlert.title
            leftPadding: 16
            rightPadding: 16
            topPadding: 16
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontHeading
            font.bold: true
        }
        // However it closes, the alert is over, and the menu has the keys again.
        onClosed: {
            if (menuState.hasDeviceToDelete)
                menuState.cancelDelete()
            root.takeKeysBack()
        }

        Connections {
            target: menuState
            function onDeviceToDeleteChanged() {
                if (menuState.hasDeviceToDelete)
                    deleteAlert.open()
                else
                    deleteAlert.close()
            }
        }

        Text {
            objectName: "deleteAlertMessage"
            // Shown literally: the advertised name, never as markup.
            textFormat: Text.PlainText
            width: deleteAlert.availableWidth
            text: menuState.deleteMessage
            wrapMode: Text.Wrap
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontSubtitle
        }

        // Qt 6.4's type description of DialogButtonBox lacks its roles, so
        // the linter cannot see them.
        footer: DialogButtonBox {
            background: Item {}
            Button {
                objectName: "deleteAlertConfirm"
                text: qsTr("TÖRLÉS")
                palette.buttonText: AppTheme.neonRed
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable type
                onClicked: menuState.confirmDelete()
                Accessible.onPressAction: if (enabled) clicked()
            }
            Button {
                objectName: "deleteAlertCancel"
                text: qsTr("MÉGSE")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
                Accessible.onPressAction: if (enabled) clicked()
            }
        }
    }

    // The view model's own sheets, here as on the main screen: a PIN refused
    // while pairing from the menu is asked for where the user is.
    SpokenAlert {
        objectName: "menuAnnouncement"
        viewModel: root.viewModel
    }

    PinSheetView {
        id: pinSheet
        viewModel: root.viewModel
        onClosed: root.takeKeysBack()
    }
    ChangePinAfterMasterSheet {
        id: newPinSheet
        viewModel: root.viewModel
        onClosed: root.takeKeysBack()
    }

    DeviceChangePinSheet {
        id: deviceSheet
        viewModel: root.viewModel
        onClosed: root.takeKeysBack()
        device: menuState.deviceForPinChange === undefined ? null : menuState.deviceForPinChange
        onDismiss: menuState.clearPinChange()
    }

    ConnectScannedPinSheet {
        id: pairingSheet
        onClosed: root.takeKeysBack()
        scanned: menuState.scannedToConnect === undefined ? null : menuState.scannedToConnect
        pinInput: menuState.connectPinInput
        savePin: menuState.connectSavePin
        factoryPinHint: root.viewModel.loginFlow.factoryPinHint
        pinSaveNotice: root.viewModel.loginFlow.pinSaveNotice
        onPinInputEdited: value => menuState.connectPinInput = value
        onSavePinEdited: value => menuState.connectSavePin = value
        onConnectRequested: menuState.connectScanned()
        onCancelRequested: menuState.cancelScanned()
    }
}
