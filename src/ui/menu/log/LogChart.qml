import QtQuick
import QtCharts
import AirRide.Menu
import AirRide.Theme

// The pressures over the chosen period, with the stretches when a relay or
// the hold was on shaded. Loaded with the section: Qt Charts is not loaded
// before.
ChartView {
    id: chart

    required property LogSection section

    objectName: "logChart"
    antialiasing: true
    backgroundColor: AppTheme.cardBackground
    plotAreaColor: AppTheme.cardBackground
    legend.visible: false
    margins { left: 4; right: 8; top: 8; bottom: 4 }
    animationOptions: ChartView.NoAnimation

    // The pressures' later stretches, after a time nothing was logged: three
    // lines each, made as needed and kept for the next fill.
    property var extraLines: []

    function lineLike(model) {
        // qmllint disable unqualified
        const line = chart.createSeries(ChartView.SeriesTypeLine, model.name + "-more", timeAxis, psiAxis)
        // qmllint enable unqualified
        line.color = model.color
        line.width = model.width
        line.style = model.style
        return line
    }

    function refill() {
        section.fill(front, tank, rear, relayWave, holdWave)
        const wanted = 3 * Math.max(0, section.lineSegmentCount() - 1)
        const lines = extraLines
        while (lines.length > wanted)
            chart.removeSeries(lines.pop())
        while (lines.length < wanted) {
            const models = [front, tank, rear]
            lines.push(lineLike(models[lines.length % 3]))
        }
        extraLines = lines
        for (let segment = 1; segment < section.lineSegmentCount(); ++segment) {
            const at = 3 * (segment - 1)
            section.fillLines(segment, lines[at], lines[at + 1], lines[at + 2])
        }
    }

    DateTimeAxis {
        id: timeAxis
        min: new Date(chart.section.axisFromMs)
        max: new Date(chart.section.axisToMs)
        format: chart.section.timeFormat
        tickCount: chart.section.timeTickCount
        labelsColor: AppTheme.textSecondary
        labelsFont.family: AppTheme.fontFamily
        labelsFont.pixelSize: AppTheme.fontCaption
        gridLineColor: AppTheme.chartGrid
        color: AppTheme.cardBorder
    }
    // Qt 6.4's type description of Qt Charts lists ValueAxis in a way its
    // linter cannot resolve, so neither the axis nor the series' use of it
    // is checked.
    // qmllint disable import type property unqualified
    ValueAxis {
        id: psiAxis
        min: chart.section.minPsi
        max: chart.section.maxPsi
        tickType: ValueAxis.TicksDynamic
        tickAnchor: 0
        tickInterval: chart.section.psiTickInterval
        labelFormat: "%.0f"
        labelsColor: AppTheme.textSecondary
        labelsFont.family: AppTheme.fontFamily
        labelsFont.pixelSize: AppTheme.fontCaption
        gridLineColor: AppTheme.chartGrid
        color: AppTheme.cardBorder
    }
    // qmllint enable import type property unqualified

    AreaSeries {
        objectName: "logRelayShade"
        axisX: timeAxis
        axisY: psiAxis // qmllint disable type
        color: AppTheme.chartRelayShade
        borderWidth: 0
        borderColor: AppTheme.transparent
        upperSeries: LineSeries { id: relayWave }
    }
    AreaSeries {
        objectName: "logHoldShade"
        axisX: timeAxis
        axisY: psiAxis // qmllint disable type
        color: AppTheme.chartHoldShade
        borderWidth: 0
        borderColor: AppTheme.transparent
        upperSeries: LineSeries { id: holdWave }
    }
    LineSeries {
        id: tank
        // Found by name in the chart; the legend is hidden.
        name: "tank"
        objectName: "logTankLine"
        axisX: timeAxis
        axisY: psiAxis // qmllint disable type
        color: AppTheme.neonCyan
        width: 2
    }
    LineSeries {
        id: front
        // Found by name in the chart; the legend is hidden.
        name: "front"
        objectName: "logFrontLine"
        axisX: timeAxis
        axisY: psiAxis // qmllint disable type
        color: AppTheme.neonBlue
        width: 2
    }
    LineSeries {
        id: rear
        // Found by name in the chart; the legend is hidden.
        name: "rear"
        objectName: "logRearLine"
        axisX: timeAxis
        axisY: psiAxis // qmllint disable type
        color: AppTheme.neonBlue
        style: Qt.DashLine
        width: 2
    }

    Component.onCompleted: refill()
    Connections {
        target: chart.section
        function onChartChanged() { chart.refill() }
    }
}
