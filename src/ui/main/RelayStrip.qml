import QtQuick
import QtQuick.Layouts
import AirRide.Theme
import AirRide.Main

// The four relay lamps, spread evenly, as the controller reports them.
Rectangle {
    id: root

    property var relayStates: []
    property bool enabled: false

    implicitHeight: row.implicitHeight + 16
    radius: 8
    color: MainScreenRules.withOpacity(AppTheme.cardBackground, 0.82)
    border.width: 1
    border.color: AppTheme.cardBorder

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8

        Repeater {
            model: ["R1\nELÖL FEL.", "R2\nELÖL LE.", "R3\nHÁTUL FEL.", "R4\nHÁTUL LE."]
            delegate: RowLayout {
                required property int index
                required property string modelData
                Layout.fillWidth: index < 3
                RelayIndicatorView {
                    objectName: "relay" + (parent.index + 1)
                    label: parent.modelData
                    active: MainScreenRules.relayAt(root.relayStates, parent.index)
                    enabled: root.enabled
                }
                Item { visible: parent.index < 3; Layout.fillWidth: true }
            }
        }
    }
}
