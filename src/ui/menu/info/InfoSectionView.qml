import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Menu
import AirRide.Theme

// The static information page: product and credits, terms of use, the
// wiring legend and the compliance line. It only scrolls.
Item {
    id: root

    // The wiring picture; none is shipped, and then nothing takes its place.
    property url wiringImage: AppTheme.artwork("conn_logo")

    // Five paragraphs between empty lines.
    readonly property string termsText: qsTr("ASZF: Az eszköz versenycélú felhasználásra és magánszemélyek egyedi tuning építéseihez ajánlott. Sem az eszköz, sem az alkalmazás nem tárol és nem használ fel semmilyen személyes adatot. Az eszköz és az alkalmazás aktív tesztelésen (terheléses próbán) esett át, így kereskedelmi forgalomba hozatalra alkalmas egységet alkotnak. Minden felhasznált anyag és alkatrész magyar beszállítótól származik.\n\n")
        + qsTr("A bekötés egyszerű: a lenti rajz alapján bárki csatlakoztathatja a terméket a meglévő rendszer kapcsolóival vagy lámpáival párhuzamosan, illetve azok helyett.\n\n")
        + qsTr("A termék bekötéséből vagy használatából eredő eszközkárokért sem a fejlesztő, sem a beszerelő nem vonható felelősségre. A termék kizárólag 1-12v max 10A terhelést kapcsol. A galvanikus leválasztás miatt a belső feszültsége nem vezethető ki a kapcsolók felé. A helytelen bekötés a garanciális javítás elvesztésével jár. A fordított polaritásból eredő hibát az alaplapon egy külön egység jelzi.\n\n")
        + qsTr("A garanciális javítást a fejlesztő végzi. Elérhetőség: Pemra Design, 6000 Kecskemét, Műhely utca 1. – szerviz@pemradesign.example\n\n")
        + qsTr("Sok örömteli kilométert és sok csodálkozó arcot kívánunk!\nA ZARVEK és a Pemra Design csapata")

    objectName: "infoSection"

    Flickable {
        id: flickable
        objectName: "infoFlickable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * 16
        boundsBehavior: Flickable.StopAtBounds
        // Scrolled content stays below the menu's header and tabs.
        clip: true
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flickable.width - 2 * 16
            spacing: 14

            InfoBox {
                objectName: "infoAboutBox"
                Layout.fillWidth: true
                padding: 16
                spacing: 12

                Text {
                    objectName: "infoProductLine"
                    Layout.fillWidth: true
                    text: "Zarvek air ride remote system"
                    color: AppTheme.neonBlue
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontHeading
                    font.weight: Font.Black
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: AppTheme.cardBorder
                }
                RowLayout {
                    Layout.fillWidth: true

                    ColumnLayout {
                        spacing: 0
                        Text {
                            text: qsTr("Készítette:")
                            color: AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontSmall
                        }
                        Text {
                            objectName: "infoMakerName"
                            text: "Pemra Design"
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontSubtitle
                            font.bold: true
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    ColumnLayout {
                        spacing: 0
                        Text {
                            Layout.alignment: Qt.AlignRight
                            text: qsTr("Forgalmazó:")
                            color: AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontSmall
                        }
                        Text {
                            objectName: "infoSellerName"
                            Layout.alignment: Qt.AlignRight
                            text: "ZARVEK"
                            color: AppTheme.neonCyan
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontSubtitle
                            font.weight: Font.Black
                        }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: AppTheme.cardBorder
                }
                InfoTitle {
                    text: qsTr("ÁSZF ÉS FELHASZNÁLÁSI TUDNIVALÓK")
                }
                Text {
                    objectName: "infoTermsText"
                    Layout.fillWidth: true
                    text: root.termsText
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontBody
                    // 4 points of extra line spacing.
                    lineHeightMode: Text.FixedHeight
                    lineHeight: fontMetrics12.height + 4
                    wrapMode: Text.WordWrap
                }
            }

            InfoBox {
                objectName: "infoWiringBox"
                Layout.fillWidth: true
                padding: 16
                spacing: 10

                InfoTitle {
                    objectName: "infoWiringTitle"
                    text: qsTr("BEKÖTÉSI RAJZ & KAPCSOLÁSI SÉMA")
                }
                Item {
                    objectName: "infoWiringImage"
                    visible: String(root.wiringImage) !== ""
                    Layout.fillWidth: true
                    // Fits the width, keeping the picture's proportions.
                    Layout.preferredHeight: wiringPicture.implicitWidth > 0
                                            ? width * wiringPicture.implicitHeight / wiringPicture.implicitWidth : 0

                    RoundedPicture {
                        id: wiringPicture
                        anchors.fill: parent
                        source: root.wiringImage
                        radius: 8
                    }
                }
                Text {
                    objectName: "infoWiringLegend"
                    Layout.fillWidth: true
                    text: qsTr("R1 Első tengely FEL • R2 Első tengely LE\nR3 Hátsó tengely FEL • R4 Hátsó tengely LE\nA0 Nyomásérzékelő: első tengely\nA1 Nyomásérzékelő: közös / tartály\nA2 Nyomásérzékelő: hátsó tengely")
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                    font.weight: Font.Medium
                    lineHeightMode: Text.FixedHeight
                    lineHeight: fontMetrics11.height + 3
                    wrapMode: Text.WordWrap
                }
            }

            InfoBox {
                objectName: "infoComplianceBox"
                Layout.fillWidth: true
                padding: 14
                spacing: 8

                Text {
                    objectName: "infoComplianceLine"
                    Layout.fillWidth: true
                    text: "ROHS - CE - BLUETOOTH - WIFI - ESP- \"2025\""
                    color: AppTheme.neonBlue
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontBody
                    font.weight: Font.Black
                    font.letterSpacing: 1
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    FontMetrics {
        id: fontMetrics12
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
    }
    FontMetrics {
        id: fontMetrics11
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontSmall
        font.weight: Font.Medium
    }
}
