import QtQuick
import QtQuick.Layouts
import AirRide.Theme

// One box of the info page: a card with a column of its content.
Rectangle {
    id: box

    property real padding: 16
    property alias spacing: column.spacing
    default property alias content: column.data

    implicitHeight: column.implicitHeight + 2 * padding
    radius: 12
    color: AppTheme.cardBackground
    border.width: 1
    border.color: AppTheme.cardBorder

    ColumnLayout {
        id: column
        x: box.padding
        y: box.padding
        width: box.width - 2 * box.padding
    }
}
