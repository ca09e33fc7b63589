import QtQuick
import QtTest
import AirRide.Theme
import AirRide.Main

Item {
    id: testRoot
    width: 400
    height: 400

    Component {
        id: cardComponent
        PressureCardView { width: 120; label: "ELSŐ TENGELY" }
    }
    Component {
        id: lampComponent
        RelayIndicatorView { label: "R1\nELÖL FEL." }
    }
    Component {
        id: stripComponent
        RelayStrip { width: 398 }
    }
    Component {
        id: badgeComponent
        ConnectionStatusBadge {}
    }
    Component {
        id: carComponent
        CarView { width: 300; height: 155 }
    }

    TestCase {
        name: "Widgets"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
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

        function test_card_data() {
            return [
                { tag: "one decimal", psi: 12.345, enabled: true, adsOk: true, text: "12.3", fill: 12.345 / 150 },
                { tag: "full bar", psi: 180, enabled: true, adsOk: true, text: "180.0", fill: 1 },
                { tag: "half bar", psi: 75, enabled: true, adsOk: true, text: "75.0", fill: 0.5 },
                { tag: "negative", psi: -4, enabled: true, adsOk: true, text: "0.0", fill: 0 },
                { tag: "disabled", psi: 50, enabled: false, adsOk: false, text: "--.-", fill: 0 },
                { tag: "converter failed", psi: 50, enabled: true, adsOk: false, text: "ERR", fill: 0 },
            ]
        }
        function test_card(data) {
            const card = createTemporaryObject(cardComponent, testRoot,
                                               { psi: data.psi, enabled: data.enabled, adsOk: data.adsOk })
            verify(card)
            const value = findNamed(card, "value")
            const bar = findNamed(card, "bar")
            compare(value.text, data.text)
            fuzzyCompare(bar.width, bar.parent.width * data.fill, 0.01)
            if (!data.enabled)
                compare(value.color, AppTheme.textDisabled)
            else if (!data.adsOk)
                compare(value.color, AppTheme.neonRed)
        }

        function test_cardTargetKeepsTheHeight() {
            const plain = createTemporaryObject(cardComponent, testRoot, {})
            const held = createTemporaryObject(cardComponent, testRoot, { hasTarget: true, target: 52 })
            compare(findNamed(held, "target").text, "CÉLpsi: 52")
            compare(findNamed(plain, "target").text, " ")
            compare(held.implicitHeight, plain.implicitHeight)
            compare(plain.border.color, AppTheme.cardBorder)
            verify(held.border.color !== plain.border.color)
        }

        function test_lamp_data() {
            return [
                { tag: "energised", active: true, enabled: true, color: AppTheme.neonGreen },
                { tag: "off", active: false, enabled: true, color: AppTheme.textSecondary },
                { tag: "not authenticated", active: true, enabled: false, color: AppTheme.textDisabled },
            ]
        }
        function test_lamp(data) {
            const lamp = createTemporaryObject(lampComponent, testRoot, { active: data.active, enabled: data.enabled })
            compare(findNamed(lamp, "lamp").color, data.color)
        }

        function test_badgeScanning() {
            const badge = createTemporaryObject(badgeComponent, testRoot, { state: 1, deviceName: "Zarvek Air Ride 01" })
            compare(findNamed(badge, "badgeText").text, "KERESÉS")
            compare(findNamed(badge, "badgeText").color, AppTheme.neonCyan)
        }

        function test_carWithoutArtwork() {
            const car = createTemporaryObject(carComponent, testRoot, { frontHeight: 0.5, rearHeight: 0.5 })
            verify(findNamed(car, "fallbackCar").visible)
            verify(!findNamed(car, "carArtwork").visible)
            fuzzyCompare(car.offsetY, -6.6, 0.001)
            compare(car.tilt, 0)
            fuzzyCompare(findNamed(car, "floorGlow").opacity, 0.19, 0.0001)
            car.frontHeight = 1
            car.rearHeight = 0
            compare(car.tilt, 10)
            car.frontHeight = 0
            car.rearHeight = 0
            compare(findNamed(car, "floorGlow").opacity, 0)
            fuzzyCompare(car.offsetY, 15.4, 0.001)
        }
        function test_relayLampsSpreadEvenly() {
            const strip = createTemporaryObject(stripComponent, testRoot)
            strip.relayStates = [true, false, true, false]
            compare(findNamed(strip, "relay3").active, true)
            const lamps = [1, 2, 3, 4].map(n => findNamed(strip, "relay" + n))
            lamps.forEach(lamp => verify(lamp))
            const left = lamps.map(lamp => lamp.mapToItem(strip, 0, 0).x)
            // The outer two at the row's edges, inside its 16 point inset.
            fuzzyCompare(left[0], 16, 1)
            fuzzyCompare(left[3] + lamps[3].width, strip.width - 16, 1)
            const gaps = [0, 1, 2].map(i => left[i + 1] - (left[i] + lamps[i].width))
            verify(gaps[0] > 0, "gaps " + gaps)
            fuzzyCompare(gaps[1], gaps[0], 1)
            fuzzyCompare(gaps[2], gaps[0], 1)
        }
    }
}
