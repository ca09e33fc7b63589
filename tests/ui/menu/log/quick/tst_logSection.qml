import QtQuick
import QtTest
import AirRide.Menu
import AirRide.Theme
import AirRide.MenuTest
import AirRide.TestSupport

TestCase {
    id: testCase

    name: "LogSection"
    width: 390
    height: 844
    visible: true
    when: windowShown

    Rectangle {
        anchors.fill: parent
        color: AppTheme.deepBlack
    }

    Component {
        id: rigComponent
        TestRig {}
    }
    Loader {
        id: viewLoader
        width: testCase.width
        height: testCase.height
    }

    property var rig: null

    SheetTestTools {
        id: tools
    }

    function init() {
        failOnWarning(/.?/)
        rig = rigComponent.createObject(testCase)
        rig.passStartup()
    }

    function cleanup() {
        // The view observes the rig's view model: it goes first.
        viewLoader.source = ""
        viewLoader.width = testCase.width
        wait(0)
        rig.destroy()
        rig = null
    }

    function showView() {
        viewLoader.setSource("qrc:/AirRide/Menu/LogSectionView.qml", { viewModel: rig.viewModel })
        verify(viewLoader.item)
        waitForRendering(viewLoader.item)
        return viewLoader.item
    }

    function item(name) {
        return rig.findItem(viewLoader.item, name)
    }

    function test_liveChartOfTheController() {
        verify(rig.logIn(0))
        rig.advance(20000)
        showView()
        const chart = item("logChart")
        verify(chart)
        verify(item("logLiveMark").visible)
        verify(!item("logEmptyText").visible)
        const front = chart.series("front")
        // The log is read on a worker thread.
        tryVerify(() => front.count > 10)
        const before = front.count
        rig.advance(5000)
        verify(front.count > before)
    }

    // Eight hours away: the day's chart draws the lines in two stretches
    // (more series than the five it starts with) and says there is little data.
    function test_gapBreaksTheLines() {
        verify(rig.logIn(0))
        rig.advance(30000)
        rig.setWallClockAhead(8 * 3600)
        rig.restart()
        rig.advance(3000)
        verify(rig.isLoggedIn(0))
        rig.advance(30000)
        showView()
        const chart = item("logChart")
        tryCompare(chart, "count", 5)
        rig.tap(item("logPeriod2"))
        tryCompare(chart, "count", 8)
        verify(item("logSparseText").visible)
        verify(item("logSparseText").text.startsWith("Kevés adat"))
        waitForRendering(viewLoader.item)
        grabImage(viewLoader.item).save(tools.screenshotPath("log_gap_day.png"))
        rig.tap(item("logPeriod0"))
        tryCompare(chart, "count", 5)
        verify(!item("logSparseText").visible)
    }

    function test_periodButtons() {
        verify(rig.logIn(0))
        rig.advance(3000)
        const view = showView()
        const section = findChild(view, "logSection")
        rig.tap(item("logPeriod3"))
        compare(section.period, 3)
        verify(item("logPeriod3").selected)
        verify(!item("logPeriod0").selected)
    }

    function test_emptyWithoutAController() {
        showView()
        verify(item("logEmptyText").visible)
        // The text lies within the plot area, clear of the axes' labels.
        const chart = item("logChart")
        const text = item("logEmptyText")
        const area = chart.mapToItem(viewLoader.item, chart.plotArea.x, chart.plotArea.y)
        const at = text.mapToItem(viewLoader.item, 0, 0)
        verify(at.x >= area.x && at.x + text.width <= area.x + chart.plotArea.width,
               "text " + at.x + "+" + text.width + " area " + area.x + "+" + chart.plotArea.width)
        verify(at.y >= area.y && at.y + text.height <= area.y + chart.plotArea.height,
               "text " + at.y + "+" + text.height + " area " + area.y + "+" + chart.plotArea.height)
        waitForRendering(viewLoader.item)
        grabImage(viewLoader.item).save(tools.screenshotPath("log_empty.png"))
        verify(!item("logLiveMark").visible)
        verify(!item("leakTestLength0").enabled)
    }

    function test_leakTestAskedStartedAndStopped() {
        verify(rig.logIn(0))
        rig.advance(3000)
        showView()
        rig.tap(item("leakTestLength0"))
        verify(item("leakTestConfirm").visible)
        verify(item("leakTestStatus").text.indexOf("5 percig") >= 0)
        rig.tap(item("leakTestConfirm"))
        verify(item("leakTestStop").visible)
        verify(item("leakTestProgress").visible)
        rig.advance(60000)
        compare(item("leakTestStatus").text, "Mérés folyamatban, még 4:00")
        // The button is below the window's edge until the section is scrolled.
        const flickable = item("logFlickable")
        flickable.contentY = Math.max(0, flickable.contentHeight - flickable.height)
        waitForRendering(viewLoader.item)
        rig.tap(item("leakTestStop"))
        compare(item("leakTestStatus").text, "Megszakítva: leállítva")
        verify(item("leakTestLength0").visible)
    }

    function test_leakTestResultsFit_data() {
        return [
            { tag: "phone", width: 390 },
            { tag: "smallest window", width: 360 },
        ]
    }
    // Each result row's rate and verdict whole and apart; a name may be cut short.
    function test_leakTestResultsFit(data) {
        viewLoader.width = data.width
        verify(rig.logIn(0))
        rig.advance(3000)
        showView()
        rig.tap(item("leakTestLength0"))
        rig.tap(item("leakTestConfirm"))
        rig.advance(5 * 60 * 1000 + 2000)
        waitForRendering(viewLoader.item)
        for (let i = 0; i < 3; ++i) {
            const label = item("leakTestLabel" + i)
            const rate = item("leakTestRate" + i)
            const verdict = item("leakTestVerdict" + i)
            verify(label && rate && verdict, "row " + i)
            verify(verdict.text !== "", "row " + i)
            const labelRight = label.mapToItem(viewLoader, label.width, 0).x
            const rateLeft = rate.mapToItem(viewLoader, 0, 0).x
            const rateRight = rate.mapToItem(viewLoader, rate.contentWidth, 0).x
            const verdictLeft = verdict.mapToItem(viewLoader, 0, 0).x
            const verdictRight = verdict.mapToItem(viewLoader, verdict.width, 0).x
            verify(labelRight <= rateLeft + 0.5, "row " + i + ": " + labelRight + " > " + rateLeft)
            verify(rateRight <= verdictLeft + 0.5, "row " + i + ": " + rateRight + " > " + verdictLeft)
            verify(verdictRight <= data.width - 16 + 0.5, "row " + i + ": " + verdictRight)
            verify(label.contentWidth <= label.width + 0.5, "row " + i)
        }
    }
    function test_leakThresholdStepper_data() {
        return [
            { tag: "phone", width: 390 },
            { tag: "smallest window", width: 360 },
        ]
    }
    // Stepped like a user would, held at its limits, kept for the next launch,
    // and whole within its box.
    function test_leakThresholdStepper(data) {
        viewLoader.width = data.width
        showView()
        const flickable = item("logFlickable")
        flickable.contentY = Math.max(0, flickable.contentHeight - flickable.height)
        waitForRendering(viewLoader.item)
        const value = item("leakThresholdValue")
        compare(value.text, "1.0 psi/óra")
        rig.tap(item("leakThresholdRaise"))
        compare(value.text, "1.1 psi/óra")
        compare(rig.viewModel.leakThreshold.psiPerHour, 1.1)
        for (let i = 0; i < 10; ++i)
            rig.tap(item("leakThresholdLower"))
        compare(value.text, "0.2 psi/óra")
        verify(!item("leakThresholdLower").enabled)
        verify(item("leakThresholdRaise").enabled)
        verify(!item("leakThresholdNotice").visible)

        const box = item("leakThresholdBox")
        const lower = item("leakThresholdLower")
        const raise = item("leakThresholdRaise")
        const boxRight = box.mapToItem(viewLoader, box.width, 0).x
        const lowerRight = lower.mapToItem(viewLoader, lower.width, 0).x
        const valueLeft = value.mapToItem(viewLoader, 0, 0).x
        const valueRight = value.mapToItem(viewLoader, value.width, 0).x
        const raiseLeft = raise.mapToItem(viewLoader, 0, 0).x
        const raiseRight = raise.mapToItem(viewLoader, raise.width, 0).x
        verify(lowerRight <= valueLeft + 0.5, lowerRight + " > " + valueLeft)
        verify(valueRight <= raiseLeft + 0.5, valueRight + " > " + raiseLeft)
        verify(raiseRight <= boxRight - 14 + 0.5, raiseRight + " > " + boxRight)
        verify(value.contentWidth <= value.width + 0.5)

        // A new launch over the same settings.
        viewLoader.source = ""
        rig.restart()
        showView()
        compare(item("leakThresholdValue").text, "0.2 psi/óra")
    }
}
