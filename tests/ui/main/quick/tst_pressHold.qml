import QtQuick
import QtTest
import AirRide.Theme
import AirRide.Main

// The press-and-hold contract through the real buttons. A button destroyed
// while held reports its release only to C++ (QML handlers of an object
// being destroyed no longer run): tst_PressHoldTracker and tst_MainScreen
// cover that path.
Item {
    id: testRoot
    width: 400
    height: 300

    property var events: []
    function record(event) {
        events = events.concat([event])
    }

    Component {
        id: arrowComponent
        ArrowButton {
            id: arrow
            objectName: "arrow"
            size: 88
            // What the relay drive hears.
            Connections {
                target: arrow.tracker
                function onPress() { testRoot.record("press") }
                function onRelease() { testRoot.record("release") }
            }
        }
    }
    Rectangle {
        id: backdrop
        width: 220
        height: 90
        color: "black"
    }

    Component {
        id: comboComponent
        ComboActionButton {
            id: combo
            objectName: "combo"
            width: 180
            label: "▲  MIND FEL  ▲"
            Connections {
                target: combo.tracker
                function onPress() { testRoot.record("combo press") }
                function onRelease() { testRoot.record("combo release") }
            }
        }
    }

    TestCase {
        name: "PressHold"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            testRoot.events = []
        }

        function test_pressSlideOffRelease() {
            const arrow = createTemporaryObject(arrowComponent, testRoot, { x: 10, y: 10 })
            mousePress(arrow, 44, 44)
            compare(testRoot.events, ["press"])
            verify(arrow.isPressed)
            mouseMove(arrow, 80, 60)
            mouseMove(arrow, 300, 250)
            compare(testRoot.events, ["press"])
            mouseRelease(arrow, 300, 250)
            compare(testRoot.events, ["press", "release"])
            verify(!arrow.isPressed)
        }

        function test_touchOnDisabled() {
            const arrow = createTemporaryObject(arrowComponent, testRoot, { isEnabled: false })
            mousePress(arrow, 44, 44)
            mouseRelease(arrow, 44, 44)
            compare(testRoot.events, [])
        }

        function test_disabledWhileHeld_data() {
            return [
                { tag: "arrow", component: arrowComponent, x: 44, y: 44, events: ["press", "release"] },
                { tag: "both axles", component: comboComponent, x: 90, y: 20,
                  events: ["combo press", "combo release"] }
            ]
        }

        function test_disabledWhileHeld(data) {
            const button = createTemporaryObject(data.component, testRoot, {})
            mousePress(button, data.x, data.y)
            button.isEnabled = false
            compare(testRoot.events, data.events)
            // Disabled as an item too: off the focus chain, and said so on the bus.
            verify(!button.tracker.enabled)
            mouseRelease(button, data.x, data.y)
            compare(testRoot.events, data.events)
            // A press while disabled does nothing.
            mousePress(button, data.x, data.y)
            mouseRelease(button, data.x, data.y)
            compare(testRoot.events, data.events)
        }

        function test_hiddenWhileHeld() {
            const combo = createTemporaryObject(comboComponent, testRoot, {})
            mousePress(combo, 90, 20)
            combo.visible = false
            compare(testRoot.events, ["combo press", "combo release"])
            mouseRelease(testRoot, 90, 20)
            compare(testRoot.events, ["combo press", "combo release"])
        }

        function test_twoControlsAtOnce() {
            const arrow = createTemporaryObject(arrowComponent, testRoot, { x: 0, y: 0 })
            const combo = createTemporaryObject(comboComponent, testRoot, { x: 200, y: 0 })
            const touches = touchEvent(testRoot)
            touches.press(0, arrow, 44, 44).commit()
            touches.stationary(0).press(1, combo, 90, 20).commit()
            compare(testRoot.events, ["press", "combo press"])
            touches.release(0, arrow, 44, 44).stationary(1).commit()
            compare(testRoot.events, ["press", "combo press", "release"])
            verify(combo.isPressed)
            touches.release(1, combo, 90, 20).commit()
            compare(testRoot.events, ["press", "combo press", "release", "combo release"])
        }

        function findNamed(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_comboLabel() {
            const combo = createTemporaryObject(comboComponent, testRoot, { color: AppTheme.neonCyan, isEnabled: false })
            const caption = findNamed(combo, "caption")
            compare(caption.text, "▲  MIND FEL  ▲")
            compare(caption.color, AppTheme.textDisabled)
            combo.isEnabled = true
            compare(caption.color, AppTheme.neonCyan)
            mousePress(combo, 90, 20)
            compare(caption.color, AppTheme.white)
            mouseRelease(combo, 90, 20)
            compare(caption.color, AppTheme.neonCyan)
        }
        function test_pressedComboIsNotASolidPlate() {
            const combo = createTemporaryObject(comboComponent, backdrop, { x: 20, y: 20, color: AppTheme.neonBlue })
            mousePress(combo, combo.width / 2, combo.height / 2)
            tryVerify(() => Math.abs(combo.pressAmount - 1) < 0.001, 3000)
            const image = grabImage(backdrop)
            // Beside the label: the fill at 0.38 over its shadow, not the full colour.
            const blue = image.blue(combo.x + 30, combo.y + combo.height / 2)
            verify(blue < 230, "blue " + blue)
            verify(blue > 60, "blue " + blue)
            mouseRelease(combo, combo.width / 2, combo.height / 2)
        }

        function test_comboTouchArea_data() {
            return [
                { tag: "outside the top left corner", x: 1, y: 1, events: [] },
                { tag: "outside the bottom right corner", x: -2, y: -2, events: [] },
                { tag: "centre", x: 0.5, y: 0.5, events: ["combo press", "combo release"] },
                { tag: "top edge mid-way", x: 0.5, y: 1, events: ["combo press", "combo release"] },
                { tag: "left end of the capsule", x: 2, y: 0.5, events: ["combo press", "combo release"] },
            ]
        }
        function test_comboTouchArea(data) {
            const combo = createTemporaryObject(comboComponent, testRoot, { x: 10, y: 10 })
            // Fractions of the size, pixels from the leading (positive) or trailing (negative) edge otherwise.
            const at = (value, side) => value > 0 && value < 1 ? value * side : (value < 0 ? side + value : value)
            const x = at(data.x, combo.width)
            const y = at(data.y, combo.height)
            mousePress(combo, x, y)
            mouseRelease(combo, x, y)
            compare(testRoot.events, data.events)
            const touches = touchEvent(testRoot)
            testRoot.events = []
            touches.press(0, combo, x, y).commit()
            touches.release(0, combo, x, y).commit()
            compare(testRoot.events, data.events)
        }
    }
}
