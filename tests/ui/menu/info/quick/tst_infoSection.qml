import QtQuick
import QtTest
import AirRide.Menu
import AirRide.Theme
import AirRide.MenuTest

TestCase {
    id: testCase

    name: "InfoSection"
    width: 390
    height: 844
    visible: true
    when: windowShown

    Rectangle {
        anchors.fill: parent
        color: AppTheme.deepBlack
    }

    Component {
        id: infoComponent
        InfoSectionView {}
    }
    SheetTestTools {
        id: tools
    }

    readonly property url wiringFixture: Qt.resolvedUrl("../data/wiring_2x1.png")

    function init() {
        failOnWarning(/.?/)
    }

    function showInfo(properties) {
        var props = properties || {}
        if (props.width === undefined)
            props.width = testCase.width
        if (props.height === undefined)
            props.height = testCase.height
        var info = createTemporaryObject(infoComponent, testCase, props)
        verify(info)
        waitForRendering(info)
        return info
    }

    function bottomOf(item) {
        return item.y + item.height
    }

    function test_withoutPictureTheTitleSitsAboveTheLegend() {
        var info = showInfo()
        // No picture is shipped.
        compare(AppTheme.artwork("conn_logo").toString(), "")
        var picture = findChild(info, "infoWiringImage")
        verify(!picture.visible)
        var title = findChild(info, "infoWiringTitle")
        var legend = findChild(info, "infoWiringLegend")
        compare(legend.y - bottomOf(title), 10)
    }

    function test_pictureFitsTheWidthKeepingItsShape() {
        var info = showInfo({ wiringImage: wiringFixture })
        var picture = findChild(info, "infoWiringImage")
        var box = findChild(info, "infoWiringBox")
        var title = findChild(info, "infoWiringTitle")
        var legend = findChild(info, "infoWiringLegend")
        tryVerify(function() { return picture.visible && picture.height > 0 })
        compare(picture.width, box.width - 2 * 16)
        fuzzyCompare(picture.height, picture.width / 2, 0.5)
        compare(picture.y - bottomOf(title), 10)
        compare(legend.y - bottomOf(picture), 10)
    }

    // Clipped to rounded corners: the fixture's top right square is bright,
    // its very corner shows the box behind it.
    function test_pictureHasRoundedCorners() {
        var info = showInfo({ wiringImage: wiringFixture })
        var picture = findChild(info, "infoWiringImage")
        tryVerify(function() { return picture.visible && picture.height > 0 })
        var flickable = findChild(info, "infoFlickable")
        flickable.contentY = flickable.contentHeight - flickable.height
        waitForRendering(info)
        var shot = grabImage(info)
        var topRight = picture.mapToItem(info, picture.width, 0)
        verify(topRight.y >= 0 && topRight.y < info.height - 10)
        var inside = shot.pixel(Math.round(topRight.x) - 8, Math.round(topRight.y) + 8)
        var corner = shot.pixel(Math.round(topRight.x) - 1, Math.round(topRight.y))
        verify(inside.g > 0.6 && inside.b > 0.9, "inside: " + inside)
        verify(Qt.colorEqual(corner, AppTheme.cardBackground), "corner: " + corner)
    }

    function test_legendHasFiveLines_data() {
        return [
            { tag: "phone", width: 390 },
            { tag: "narrow", width: 320 },
            { tag: "widest content", width: 620 },
        ]
    }
    function test_legendHasFiveLines(data) {
        var info = showInfo({ width: data.width })
        var legend = findChild(info, "infoWiringLegend")
        compare(legend.lineCount, 5)
        verify(legend.contentWidth <= legend.width)
    }

    function test_creditsSitAtBothEdges() {
        var info = showInfo()
        var box = findChild(info, "infoAboutBox")
        var maker = findChild(info, "infoMakerName")
        var seller = findChild(info, "infoSellerName")
        compare(maker.mapToItem(box, 0, 0).x, 16)
        compare(seller.mapToItem(box, seller.width, 0).x, box.width - 16)
        compare(maker.text, "Pemra Design")
        compare(seller.text, "ZARVEK")
    }

    function test_termsWrapInsideTheBox() {
        var info = showInfo({ width: 320 })
        var terms = findChild(info, "infoTermsText")
        verify(terms.lineCount > 5)
        verify(terms.contentWidth <= terms.width)
        compare(terms.text.split("\n\n").length, 5)
    }

    function test_scrollsDownToTheComplianceLine() {
        var info = showInfo({ height: 600 })
        var flickable = findChild(info, "infoFlickable")
        var compliance = findChild(info, "infoComplianceBox")
        verify(flickable.contentHeight > flickable.height)
        for (var i = 0; i < 12 && !flickable.atYEnd; ++i) {
            mouseDrag(flickable, flickable.width / 2, 550, 0, -400)
            tryVerify(function() { return !flickable.moving })
        }
        verify(flickable.atYEnd)
        var bottom = compliance.mapToItem(flickable, 0, compliance.height).y
        fuzzyCompare(bottom, flickable.height - 16, 0.5)
        compare(findChild(info, "infoComplianceLine").text, "ROHS - CE - BLUETOOTH - WIFI - ESP- \"2025\"")
    }

    function test_screenshots() {
        var info = showInfo()
        grabImage(info).save(tools.screenshotPath("info_top.png"))
        var flickable = findChild(info, "infoFlickable")
        flickable.contentY = flickable.contentHeight - flickable.height
        waitForRendering(info)
        grabImage(info).save(tools.screenshotPath("info_bottom.png"))
        info.wiringImage = wiringFixture
        waitForRendering(info)
        flickable.contentY = flickable.contentHeight - flickable.height
        waitForRendering(info)
        var shot = grabImage(info)
        shot.save(tools.screenshotPath("info_with_picture.png"))
        verify(shot.width > 0)
    }
}
