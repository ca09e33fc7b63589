import QtQuick
import AirRide.Theme

// A small outlined button of the log section (period and test length).
Rectangle {
    id: chip

    property string text
    property bool selected: false
    property int tone: AppTheme.Plain
    // What a screen reader calls it, where the drawn text alone says too little.
    property string name: text
    // A chip of a choice (the period) says whether it is the chosen one.
    property bool checkable: false
    signal clicked()

    implicitWidth: label.implicitWidth + 2 * 12
    implicitHeight: 30
    radius: 8
    color: selected ? AppTheme.toneSurface(AppTheme.Info, AppTheme.Fill) : AppTheme.cardBackground
    border.width: 1
    border.color: selected ? AppTheme.neonBlue : AppTheme.toneSurface(chip.tone, AppTheme.Border, chip.enabled)
    opacity: enabled ? 1 : 0.5

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        color: chip.selected ? AppTheme.neonBlue : AppTheme.toneColor(chip.tone, chip.enabled)
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontSmall
        font.bold: true
        font.letterSpacing: 1
    }

    ActionArea {
        objectName: "chipAction"
        name: chip.name
        // The bus of Qt 6.4 does not say a control is disabled; this does.
        description: chip.enabled ? "" : qsTr("Nem használható.")
        Accessible.checkable: chip.checkable
        Accessible.checked: chip.selected
        onActivated: chip.clicked()
    }
}
