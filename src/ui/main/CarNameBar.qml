import QtQuick
import AirRide.Theme
import AirRide.Main
import AirRide.Scene

// The car name, upper-cased and pulsing, or its text field while edited.
Item {
    id: root

    required property CarNameEdit edit
    property real pulse: 0

    readonly property bool editing: edit.editing

    implicitHeight: editing ? editor.implicitHeight : nameButton.implicitHeight

    Item {
        id: nameButton
        objectName: "carNameButton"
        visible: !root.editing
        anchors.horizontalCenter: parent.horizontalCenter

        // A long name shrinks to fit beside the pencil, never below the
        // screen's smallest text; what still does not fit ends in an ellipsis.
        readonly property real available: root.width - 2 * 8 - pencil.implicitWidth - 8
        readonly property real fit: AppTheme.fitScale(nameText.implicitWidth, available, nameText.font.pixelSize)

        // In the narrowest window the longest names also give up some of
        // their wide letter spacing, so they still show whole.
        readonly property real letterSpacing:
            AppTheme.fitLetterSpacing(plainName.advanceWidth, nameText.text.length, 5, available, plainName.font.pixelSize)

        implicitWidth: nameSpot.width * fit + 8 + pencil.implicitWidth
        implicitHeight: Math.max(nameText.implicitHeight, pencil.implicitHeight)
        width: implicitWidth
        height: implicitHeight

        Item {
            id: nameSpot
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(nameText.implicitWidth, nameButton.available / nameButton.fit)
            height: nameText.implicitHeight
            Text {
                id: nameText
                objectName: "carNameText"
                // Shown literally: as typed, never as markup.
                textFormat: Text.PlainText
                anchors.fill: parent
                scale: nameButton.fit
                transformOrigin: Item.Left
                elide: Text.ElideRight
                text: root.edit.displayName
                font.family: plainName.font.family
                font.pixelSize: plainName.font.pixelSize
                font.weight: plainName.font.weight
                font.letterSpacing: nameButton.letterSpacing
                color: AppTheme.neonBlue
                opacity: 0.55 + 0.45 * root.pulse
            }
        }
        // It pulses: drawn live.
        LivePart {
            part: nameText
            spot: nameSpot
        }
        // The name's font without its spacing.
        TextMetrics {
            id: plainName
            text: nameText.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontDisplay
            font.weight: Font.Black
        }
        SymbolIcon {
            id: pencil
            objectName: "carNamePencil"
            x: nameSpot.width * nameButton.fit + 8
            anchors.verticalCenter: parent.verticalCenter
            name: "pencil"
            size: 14
            color: AppTheme.textDisabled
        }
        ActionArea {
            name: SpokenText.carNameButton(root.edit.displayName)
            onActivated: root.edit.startEdit()
        }
    }

    // The field is loaded by its address while editing, so that Qt Quick
    // Controls load with the first edit and not with the main screen.
    Loader {
        id: editor
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        active: root.editing
        source: "qrc:/AirRide/Main/CarNameEditor.qml"
        // A focus scope: it keeps the keys when Return takes them from the
        // field. Escape while editing, also after Return ended the typing.
        Keys.onEscapePressed: root.edit.cancelEdit()
    }

    Binding {
        target: editor.item
        property: "text"
        value: root.edit.input
    }
    Binding {
        target: editor.item
        property: "maximumLength"
        value: root.edit.maxLength
    }

    Connections {
        target: editor.item
        function onEdited(value) { root.edit.input = value }
        function onSaveRequested() { root.edit.save() }
    }
}
