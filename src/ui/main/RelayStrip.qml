import QtQuick
import QtQuick.Layouts
import AirRide.Theme
import AirRide.Main

// The four relay lamps, spread evenly, as the controller reports them.
Rectangle {
    id: root

    // One per lamp. Qt 6.4 drops a list<bool> given as an initial property
    // of createObject(): bind it, or assign it once the strip exists.
    property list<bool> relayStates: [false, false, false, false]
    property bool enabled: false
    // While set the lamps are drawn live; the strip stays in the still image.
    property bool live: false

    implicitHeight: row.implicitHeight + 16
    radius: 8
    color: AppTheme.withOpacity(AppTheme.cardBackground, 0.82)
    border.width: 1
    border.color: AppTheme.cardBorder

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8

        RelayIndicatorView {
            objectName: "relay1"
            label: qsTr("R1\nELÖL FEL.")
            active: root.relayStates[0]
            enabled: root.enabled
            live: root.live
        }
        Item { Layout.fillWidth: true }
        RelayIndicatorView {
            objectName: "relay2"
            label: qsTr("R2\nELÖL LE.")
            active: root.relayStates[1]
            enabled: root.enabled
            live: root.live
        }
        Item { Layout.fillWidth: true }
        RelayIndicatorView {
            objectName: "relay3"
            label: qsTr("R3\nHÁTUL FEL.")
            active: root.relayStates[2]
            enabled: root.enabled
            live: root.live
        }
        Item { Layout.fillWidth: true }
        RelayIndicatorView {
            objectName: "relay4"
            label: qsTr("R4\nHÁTUL LE.")
            active: root.relayStates[3]
            enabled: root.enabled
            live: root.live
        }
    }
}
