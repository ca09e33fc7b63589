pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Menu
import AirRide.State
import AirRide.Theme

// The log section: the active controller's pressures over the last ten
// minutes, hour, day or week, live while connected, and the leak-down test.
Item {
    id: root

    required property MainViewModel viewModel
    property SaveFileChooser saveFileChooser: null

    LogSection {
        id: section
        objectName: "logSection"
        viewModel: root.viewModel
        saveFileChooser: root.saveFileChooser
    }

    Flickable {
        id: flickable
        objectName: "logFlickable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flickable.width - 2 * 16
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: qsTr("NYOMÁSNAPLÓ")
                    color: AppTheme.neonBlue
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSubtitle
                    font.weight: Font.Black
                    font.letterSpacing: 2
                }
                Text {
                    objectName: "logLiveMark"
                    visible: section.live
                    text: qsTr("● ÉLŐ")
                    color: AppTheme.toneColor(AppTheme.Good)
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                    font.bold: true
                    font.letterSpacing: 1
                }
            }

            Text {
                Layout.fillWidth: true
                text: qsTr("A vezérlő három nyomása másodpercenként naplózva. A sávok azt mutatják, mikor volt bekapcsolva szelep (narancs) vagy nyomástartás (zöld).")
                wrapMode: Text.Wrap
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
            }

            Text {
                objectName: "logWriteNotice"
                visible: text !== ""
                Layout.fillWidth: true
                text: section.writeNotice
                wrapMode: Text.Wrap
                color: AppTheme.toneColor(section.writeNoticeTone)
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: section.periodTitles
                    LogChipButton {
                        required property int index
                        required property string modelData
                        objectName: "logPeriod" + index
                        Layout.fillWidth: true
                        text: modelData
                        selected: section.period === index
                        checkable: true
                        onClicked: section.period = index
                    }
                }
            }

            Rectangle {
                objectName: "logChartBox"
                Layout.fillWidth: true
                implicitHeight: 260
                radius: 12
                color: AppTheme.cardBackground
                border.width: 1
                border.color: AppTheme.cardBorder
                clip: true

                Loader {
                    id: chartLoader
                    objectName: "logChartLoader"
                    anchors.fill: parent
                    anchors.margins: 4
                    Component.onCompleted: setSource("LogChart.qml", { section: section })
                }
                Text {
                    // Over the plot area, clear of the axes' labels.
                    readonly property rect plot: chartLoader.item ? (chartLoader.item as LogChart).plotArea
                                                                  : Qt.rect(0, 0, chartLoader.width, chartLoader.height)
                    objectName: "logEmptyText"
                    x: chartLoader.x + plot.x + (plot.width - width) / 2
                    y: chartLoader.y + plot.y + (plot.height - height) / 2
                    width: Math.max(0, plot.width - 16)
                    visible: !section.hasSamples
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: section.emptyText
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontBody
                }
            }

            Text {
                objectName: "logSparseText"
                Layout.fillWidth: true
                visible: section.sparseText !== ""
                text: section.sparseText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontSmall
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                Repeater {
                    model: [
                        { label: qsTr("ELSŐ"), color: AppTheme.neonBlue, dashed: false },
                        { label: qsTr("KÖZÖS"), color: AppTheme.neonCyan, dashed: false },
                        { label: qsTr("HÁTSÓ"), color: AppTheme.neonBlue, dashed: true }
                    ]
                    Row {
                        id: legendEntry
                        required property var modelData
                        spacing: 6
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Repeater {
                                model: legendEntry.modelData.dashed ? 3 : 1
                                Rectangle {
                                    width: legendEntry.modelData.dashed ? 4 : 16
                                    height: 2
                                    color: legendEntry.modelData.color
                                }
                            }
                        }
                        Text {
                            text: legendEntry.modelData.label
                            color: AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontCaption
                            font.bold: true
                        }
                    }
                }
                Item { Layout.fillWidth: true }
            }

            RowLayout {
                Layout.fillWidth: true
                visible: root.saveFileChooser !== null
                spacing: 8
                Text {
                    objectName: "logExportStatus"
                    Layout.fillWidth: true
                    text: section.exportStatus
                    wrapMode: Text.Wrap
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                }
                LogChipButton {
                    objectName: "logExportButton"
                    text: section.exportButtonText
                    enabled: section.canExport || section.exporting
                    tone: AppTheme.Info
                    onClicked: section.exporting ? section.cancelExport() : section.exportCsv()
                }
            }

            Rectangle {
                objectName: "leakTestBox"
                Layout.fillWidth: true
                implicitHeight: testColumn.implicitHeight + 2 * 14
                radius: 12
                color: AppTheme.cardBackground
                border.width: 1
                border.color: AppTheme.toneSurface(section.testTone, AppTheme.StatusBorder)

                ColumnLayout {
                    id: testColumn
                    x: 14
                    y: 14
                    width: parent.width - 2 * 14
                    spacing: 10
                    // The axle names' column; in a narrow window it gives way,
                    // so a name is cut short before a rate or a verdict is drawn over.
                    readonly property real labelWidth: Math.min(110, Math.max(56, width - 220))

                    Text {
                        text: qsTr("SZIVÁRGÁSPRÓBA")
                        color: AppTheme.neonCyan
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontBody
                        font.weight: Font.Black
                        font.letterSpacing: 1
                    }
                    Text {
                        objectName: "leakTestStatus"
                        Layout.fillWidth: true
                        text: section.testStatusText
                        wrapMode: Text.Wrap
                        color: section.testTone === AppTheme.Idle ? AppTheme.textSecondary
                                                                  : AppTheme.toneColor(section.testTone)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontBody
                    }
                    ProgressBar {
                        objectName: "leakTestProgress"
                        Layout.fillWidth: true
                        visible: section.testUnderWay
                        value: root.viewModel.leakDownTest.progress
                    }

                    Repeater {
                        model: section.testRows
                        RowLayout {
                            id: testRow
                            required property var modelData
                            required property int index
                            objectName: "leakTestRow" + index
                            Layout.fillWidth: true
                            spacing: 8
                            Text {
                                objectName: "leakTestLabel" + testRow.index
                                Layout.preferredWidth: testColumn.labelWidth
                                elide: Text.ElideRight
                                text: testRow.modelData.label
                                color: AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.fontSmall
                                font.bold: true
                            }
                            Text {
                                objectName: "leakTestRate" + testRow.index
                                Layout.fillWidth: true
                                text: testRow.modelData.rate
                                color: AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.fontSmall
                            }
                            Text {
                                objectName: "leakTestVerdict" + testRow.index
                                text: testRow.modelData.verdict
                                color: AppTheme.toneColor(testRow.modelData.tone)
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.fontSmall
                                font.bold: true
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        visible: !section.confirming && !section.testUnderWay
                        spacing: 8
                        Repeater {
                            model: section.testLengthTitles
                            LogChipButton {
                                required property int index
                                required property string modelData
                                objectName: "leakTestLength" + index
                                Layout.fillWidth: true
                                text: modelData
                                enabled: section.canStartTest
                                tone: AppTheme.Info
                                onClicked: section.requestTest(index)
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: section.confirming
                        spacing: 8
                        LogChipButton {
                            objectName: "leakTestConfirm"
                            Layout.fillWidth: true
                            text: qsTr("INDÍTÁS")
                            tone: AppTheme.Good
                            onClicked: section.confirmTest()
                        }
                        LogChipButton {
                            objectName: "leakTestCancel"
                            Layout.fillWidth: true
                            text: qsTr("MÉGSE")
                            onClicked: section.cancelTest()
                        }
                    }
                    LogChipButton {
                        objectName: "leakTestStop"
                        Layout.fillWidth: true
                        visible: section.testUnderWay
                        text: qsTr("LEÁLLÍTÁS")
                        tone: AppTheme.Error
                        onClicked: section.cancelTest()
                    }
                }
            }

            Rectangle {
                id: thresholdBox
                objectName: "leakThresholdBox"
                readonly property LeakThreshold threshold: root.viewModel.leakThreshold
                Layout.fillWidth: true
                implicitHeight: thresholdColumn.implicitHeight + 2 * 14
                radius: 12
                color: AppTheme.cardBackground
                border.width: 1
                border.color: AppTheme.cardBorder

                ColumnLayout {
                    id: thresholdColumn
                    x: 14
                    y: 14
                    width: parent.width - 2 * 14
                    spacing: 8

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Szivárgási küszöb")
                        wrapMode: Text.Wrap
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontBody
                        font.bold: true
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        LogChipButton {
                            objectName: "leakThresholdLower"
                            implicitWidth: 40
                            text: "−"
                            name: qsTr("Küszöb csökkentése")
                            enabled: thresholdBox.threshold.canLower
                            tone: AppTheme.Info
                            onClicked: thresholdBox.threshold.lower()
                        }
                        Text {
                            id: thresholdValue
                            objectName: "leakThresholdValue"
                            // The widest value, so the buttons stay put while stepping.
                            Layout.minimumWidth: widest.width
                            horizontalAlignment: Text.AlignHCenter
                            text: thresholdBox.threshold.text
                            color: AppTheme.neonCyan
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontBody
                            font.bold: true
                            TextMetrics {
                                id: widest
                                font: thresholdValue.font
                                text: thresholdBox.threshold.widestText
                            }
                        }
                        LogChipButton {
                            objectName: "leakThresholdRaise"
                            implicitWidth: 40
                            text: "+"
                            name: qsTr("Küszöb emelése")
                            enabled: thresholdBox.threshold.canRaise
                            tone: AppTheme.Info
                            onClicked: thresholdBox.threshold.raise()
                        }
                        Item { Layout.fillWidth: true }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Ennél gyorsabb nyomásvesztést jelez szivárgásként az éjszakai ellenőrzés és a szivárgáspróba.")
                        wrapMode: Text.Wrap
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontSmall
                    }
                    Text {
                        objectName: "leakThresholdNotice"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: thresholdBox.threshold.notice
                        wrapMode: Text.Wrap
                        color: AppTheme.toneColor(AppTheme.Error)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontSmall
                    }
                }
            }
        }
    }
}
