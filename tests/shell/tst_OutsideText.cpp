// Text from outside the code (an advertised controller name, a stored car or
// preset name) is shown literally wherever it appears, never laid out as
// markup: through the real window, driven by mouse.

#include "AppRig.h"
#include "StrictWarnings.h"
#include "VisibleItem.h"
#include "app/MainViewModel.h"
#include "model/DeviceStore.h"
#include "shell/QmlPlugins.h"
#include "shell/ZarvekAirRideApp.h"

#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Markup a name may carry; short enough for every field that accepts names.
const QString kPresetName = u"<i>Ő</i><img src='x'>"_s;
const QString kCarName = u"<b>W</b><img src='x.png'>&amp;"_s;
// An advertised name: nothing limits it, and it asks for a picture from the network.
const QString kDeviceName = u"<b>Air</b> <img src=\"http://127.0.0.1:9/p.png\"> <font color=red>R</font>"_s;

constexpr qint64 kHoldTime = 4000;
// Qt::PlainText as Text.textFormat.
constexpr int kPlainText = 0;

} // namespace

class tst_OutsideText : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }
    void cleanup()
    {
        m_app.reset();
        m_rig.reset();
    }

    void namesWithMarkupAreShownLiterally();

private:
    bool launch();
    QQuickItem *item(const QString &name) const;
    QQuickItem *screen() const;
    bool tap(QQuickItem *target);
    static void verifyLiteral(QQuickItem *text, const QString &expected);

    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<ZarvekAirRideApp> m_app;
};

bool tst_OutsideText::launch()
{
    m_rig = std::make_unique<AppRig>(false);
    SavedDevice device = m_rig->seedSavedDevice(0, m_rig->controllerPin(0));
    m_app = std::make_unique<ZarvekAirRideApp>(AppParts{m_rig->clock(), m_rig->central(), m_rig->keyValues(),
                                                        m_rig->credentials(), m_rig->documents(), m_rig->images(),
                                                        m_rig->photoPicker()});
    if (!m_app->show() || !QTest::qWaitForWindowExposed(m_app->window()))
        return false;
    m_rig->advance(AppRig::kStartupTime + AppRig::kLoginTime);
    MainViewModel &viewModel = *m_app->viewModel();
    if (!viewModel.link().authenticated())
        return false;
    // As a controller advertising that name would have been remembered.
    device = *viewModel.activeDevice();
    device.name = kDeviceName;
    viewModel.deviceStore()->upsert(device);
    m_rig->settle();
    viewModel.setCarName(kCarName);
    viewModel.savePreset(1, PressurePreset{1, kPresetName, 80, 70});
    m_rig->settle();
    viewModel.holdPreset(1);
    m_rig->advance(kHoldTime);
    return viewModel.link().holdState.active && viewModel.activePresetIndex() == 1;
}

QQuickItem *tst_OutsideText::item(const QString &name) const
{
    // From the window's root, so popups in the overlay are found too.
    QQuickItem *root = m_app->window()->contentItem()->parentItem();
    return findVisible(root ? root : m_app->window()->contentItem(), name);
}

QQuickItem *tst_OutsideText::screen() const
{
    QObject *loader = m_app->window()->findChild<QObject *>(u"routeLoader"_s);
    return loader ? qvariant_cast<QQuickItem *>(loader->property("item")) : nullptr;
}

bool tst_OutsideText::tap(QQuickItem *target)
{
    if (!target)
        return false;
    target->window()->contentItem()->ensurePolished();
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseClick(target->window(), Qt::LeftButton, {}, centre);
    return true;
}

// Shown as typed: a plain-text item whose laid-out width is that of the
// characters themselves (markup would hide the tags and draw the rest bold,
// coloured or as a picture).
void tst_OutsideText::verifyLiteral(QQuickItem *text, const QString &expected)
{
    QVERIFY(text);
    const QString name = text->objectName();
    QCOMPARE(text->property("text").toString(), expected);
    QVERIFY2(text->property("textFormat").toInt() == kPlainText, qPrintable(name));
    const QFontMetricsF metrics(text->property("font").value<QFont>());
    const qreal literal = metrics.horizontalAdvance(expected);
    const qreal laidOut = text->implicitWidth() - text->property("leftPadding").toReal()
                          - text->property("rightPadding").toReal();
    QVERIFY2(qAbs(laidOut - literal) <= qMax(3.0, 0.03 * literal),
             qPrintable(u"%1: %2 laid out, %3 as plain text"_s.arg(name).arg(laidOut).arg(literal)));
}

void tst_OutsideText::namesWithMarkupAreShownLiterally()
{
    QVERIFY(launch());

    // The main screen: the link badge, the car name, the hold line.
    verifyLiteral(item(u"badgeText"_s), kDeviceName);
    verifyLiteral(item(u"carNameText"_s), kCarName.toUpper());
    verifyLiteral(item(u"holdLine"_s), u"AUTOMATA NYOMÁSTARTÁS AKTÍV  •  "_s + kPresetName);

    // The saved device's card, its delete alert and its change-PIN sheet.
    QVERIFY(tap(item(u"menuButton"_s)));
    verifyLiteral(item(u"savedDeviceName"_s), kDeviceName);
    verifyLiteral(item(u"savedDeviceCarLine"_s), u"Autó: "_s + kCarName);

    QVERIFY(tap(item(u"savedDeviceDeleteButton"_s)));
    QObject *alert = m_app->window()->findChild<QObject *>(u"deleteAlert"_s);
    QVERIFY(alert);
    QTRY_VERIFY(alert->property("opened").toBool());
    verifyLiteral(item(u"deleteAlertMessage"_s), u"Biztosan törlöd a(z) \""_s + kDeviceName
                                                     + u"\" eszközt? A fényképe és a nyomásnaplója is törlődik."_s);
    QVERIFY(tap(item(u"deleteAlertCancel"_s)));
    QTRY_VERIFY(!alert->property("visible").toBool());

    QVERIFY(tap(item(u"savedDeviceChangePinButton"_s)));
    QObject *sheet = m_app->window()->findChild<QObject *>(u"deviceChangePinSheet"_s);
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());
    verifyLiteral(item(u"deviceChangePinTitle"_s), u"PIN MÓDOSÍTÁS – "_s + kDeviceName);
    QVERIFY(tap(item(u"deviceCancelButton"_s)));
    QTRY_VERIFY(!sheet->property("visible").toBool());

    // The auto-hold section: the status line and the preset's card.
    QVERIFY(screen()->setProperty("currentSection", 4));
    m_rig->settle();
    verifyLiteral(item(u"statusLine"_s), u"Nyomástartás AKTÍV: "_s + kPresetName);
    QQuickItem *card = item(u"presetCard1"_s);
    QVERIFY(card);
    verifyLiteral(findVisible(card, u"nameText"_s), kPresetName);
}

QTEST_MAIN(tst_OutsideText)
#include "tst_OutsideText.moc"
