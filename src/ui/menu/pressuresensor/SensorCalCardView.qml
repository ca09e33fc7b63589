import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Menu
import AirRide.State
import AirRide.Theme

// One sensor's calibration card: live reading, the controller's line, and
// the zero, reset and span actions. `enabled` (logged in, converter answering)
// gates every control; the typed reference lives as long as the card.
Rectangle {
    id: card

    property string title
    property real psi
    property real voltage
    property sensorCal cal
    readonly property alias refText: referenceField.text
    // Asked before a zero under pressure; empty when nothing is asked.
    property string zeroQuestion

    signal zero()
    signal confirmZero()
    signal cancelZero()
    signal span(real referencePsi)
    signal reset()

    readonly property bool spanAllowed: PressureSensorText.isSpanAllowed(card.enabled, referenceField.text)

    component InfoRow: RowLayout {
        property alias label: labelText.text
        property alias value: valueText.text
        property alias valueName: valueText.objectName

        Layout.fillWidth: true

        Text {
            id: labelText
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
        }

        Item { Layout.fillWidth: true }

        Text {
            id: valueText
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
            font.bold: true
        }
    }

    implicitHeight: column.implicitHeight + 2 * 14
    radius: 12
    color: AppTheme.cardBackground
    border.width: 1
    border.color: AppTheme.cardBorder

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true

            Text {
                objectName: "cardTitle"
                text: card.title
                color: AppTheme.neonCyan
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                font.bold: true
                font.letterSpacing: 1
            }

            Item { Layout.fillWidth: true }

            Item {
                implicitWidth: pressureValue.implicitWidth + 4 + unit.implicitWidth
                implicitHeight: pressureValue.implicitHeight

                Text {
                    id: pressureValue
                    objectName: "pressureValue"
                    text: PressureSensorText.pressureText(card.psi, card.enabled)
                    color: AppTheme.toneColor(AppTheme.Info, card.enabled)
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontDisplay
                    font.weight: Font.Black
                }

                Text {
                    id: unit
                    anchors.left: pressureValue.right
                    anchors.leftMargin: 4
                    anchors.baseline: pressureValue.baseline
                    text: "PSI"
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontCaption
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.cardBorder
        }

        InfoRow {
            label: qsTr("Mért feszültség")
            valueName: "voltageValue"
            value: PressureSensorText.voltageText(card.voltage, card.enabled)
        }

        InfoRow {
            label: qsTr("Nullpont (0 psi)")
            valueName: "zeroPointValue"
            value: PressureSensorText.zeroPointText(card.cal.zeroV)
        }

        InfoRow {
            label: qsTr("Meredekség")
            valueName: "slopeValue"
            value: PressureSensorText.slopeText(card.cal.psiPerV)
        }

        Text {
            id: instructions
            Layout.fillWidth: true
            text: qsTr("1) Nyomásmentes rendszernél (0 psi) nyomd meg a NULLPONT gombot.\n2) Töltsd fel teljesen ismert nyomásra (pl. régi mérőórád szerint), írd be az értéket, majd nyomd meg a VÉGPONT gombot.")
            wrapMode: Text.Wrap
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontSmall
            lineHeightMode: Text.FixedHeight
            lineHeight: instructionMetrics.lineSpacing + 2

            FontMetrics {
                id: instructionMetrics
                font: instructions.font
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            PressureSensorButton {
                objectName: "zeroButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                topPadding: 10
                bottomPadding: 10
                text: qsTr("NULLPONT")
                textColor: AppTheme.toneColor(AppTheme.Info, card.enabled)
                borderColor: AppTheme.toneSurface(AppTheme.Info, AppTheme.Border, card.enabled)
                onClicked: card.zero()
                Accessible.name: qsTr("%1: %2").arg(card.title).arg(text)
            }

            PressureSensorButton {
                objectName: "resetButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                topPadding: 10
                bottomPadding: 10
                text: qsTr("ALAPÉRTÉK")
                textColor: AppTheme.toneColor(AppTheme.Pending, card.enabled)
                borderColor: AppTheme.toneSurface(AppTheme.Pending, AppTheme.Border, card.enabled)
                onClicked: card.reset()
                Accessible.name: qsTr("%1: %2").arg(card.title).arg(text)
            }
        }

        ColumnLayout {
            objectName: "zeroQuestionBox"
            visible: card.zeroQuestion !== ""
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "zeroQuestionText"
                Layout.fillWidth: true
                text: card.zeroQuestion
                wrapMode: Text.Wrap
                color: AppTheme.toneColor(AppTheme.Pending)
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                font.bold: true
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                PressureSensorButton {
                    objectName: "zeroConfirmButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    topPadding: 10
                    bottomPadding: 10
                    text: qsTr("NULLÁZÁS")
                    textColor: AppTheme.toneColor(AppTheme.Pending, card.enabled)
                    borderColor: AppTheme.toneSurface(AppTheme.Pending, AppTheme.Border, card.enabled)
                    onClicked: card.confirmZero()
                }

                PressureSensorButton {
                    objectName: "zeroCancelButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    topPadding: 10
                    bottomPadding: 10
                    text: qsTr("MÉGSE")
                    textColor: AppTheme.toneColor(AppTheme.Info, card.enabled)
                    borderColor: AppTheme.toneSurface(AppTheme.Info, AppTheme.Border, card.enabled)
                    onClicked: card.cancelZero()
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TextField {
                id: referenceField
                objectName: "referenceField"
                Accessible.name: qsTr("%1: ismert nyomás (psi)").arg(card.title)
                // The bus of Qt 6.4 does not say a control is disabled; this
                // does. Qt sets the hint as the description while it builds the
                // field, over any binding, so it is said after that.
                function describe() {
                    Accessible.description = enabled ? placeholderText : qsTr("Nem használható.")
                }
                Component.onCompleted: describe()
                onEnabledChanged: describe()
                Layout.fillWidth: true
                placeholderText: qsTr("Referencia nyomás (psi)")
                inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                padding: 11
                color: AppTheme.textPrimary
                placeholderTextColor: AppTheme.textSecondary
                selectionColor: AppTheme.neonBlue
                selectedTextColor: AppTheme.deepBlack
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontSubtitle
                font.bold: true

                background: Rectangle {
                    radius: 8
                    color: AppTheme.darkSurface
                    border.width: 1
                    border.color: AppTheme.cardBorder
                }
            }

            PressureSensorButton {
                objectName: "spanButton"
                Layout.fillHeight: true
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                enabled: card.spanAllowed
                text: qsTr("VÉGPONT")
                textColor: AppTheme.toneColor(AppTheme.Good, card.spanAllowed)
                fillColor: AppTheme.toneSurface(AppTheme.Good, AppTheme.Fill, card.spanAllowed)
                borderColor: AppTheme.toneSurface(AppTheme.Good, AppTheme.Border, card.spanAllowed)
                // Read again at the tap; the text stays in the field.
                onClicked: card.span(PressureSensorText.referencePsi(referenceField.text))
                Accessible.name: qsTr("%1: %2").arg(card.title).arg(text)
            }
        }
    }
}
