// The desktop may use a light colour scheme: the app's window and every
// control, popup and dialog in it still draw dark.

#include "AppRig.h"
#include "StrictWarnings.h"
#include "shell/QmlPlugins.h"
#include "shell/ZarvekAirRideApp.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Controls of each kind the screens use, placed in the app's window.
const QByteArray kProbe = R"(
import QtQuick
import QtQuick.Controls
Column {
    x: 20; y: 20; spacing: 20; z: 100
    TextField { objectName: "textField"; width: 200; placeholderText: "PIN" }
    Switch { objectName: "switchOff" }
    Switch { objectName: "switchOn"; checked: true }
    Button { objectName: "button"; text: "MÉGSE"; width: 160 }
    Dialog {
        objectName: "dialog"
        y: 300; width: 300; height: 180
        title: "Eszköz törlése"
        standardButtons: Dialog.Ok | Dialog.Cancel
        visible: true
    }
}
)";

// Averages the HSL lightness of the covered pixels, from 0 for black to 1 for white. The area is
// read in image pixels.
double meanLightness(const QImage &image, const QRectF &area)
{
    // Rounds the area outward to whole pixels and clips it to the image, since pixel() may only be
    // asked for points inside.
    const QRect rect = area.toAlignedRect().intersected(image.rect());
    double sum = 0;
    int n = 0;
    // QRect's right() and bottom() name the last pixel, not one past it, hence the <=. An empty
    // rectangle runs no step.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            sum += QColor(image.pixel(x, y)).lightnessF();
            ++n;
        }
    }
    // No pixels at all counts as white, so an item without size or outside the image fails the
    // darkness checks.
    return n ? sum / n : 1.0;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

class tst_DarkAppearance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before any app is created: a control that takes these colours from the desktop's
        // palette then draws light and is caught, even when the test runs on a dark desktop.
        QPalette light;
        light.setColor(QPalette::Window, Qt::white);
        light.setColor(QPalette::Base, Qt::white);
        light.setColor(QPalette::Button, Qt::white);
        light.setColor(QPalette::Text, Qt::black);
        light.setColor(QPalette::WindowText, Qt::black);
        QGuiApplication::setPalette(light);
    }

    void init() { failOnAnyWarning(); }

    void controlsDrawDark()
    {
        // The app works on the rig's parts, so the rig is declared first and destroyed last.
        AppRig rig(false);
        ZarvekAirRideApp app(AppParts{rig.clock(), rig.central(), rig.keyValues(), rig.credentials(), rig.documents(),
                                      rig.images(), rig.photoPicker()});
        QVERIFY(app.show());
        QQuickWindow *window = app.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QQmlComponent component(app.engine());
        component.setData(kProbe, QUrl(QStringLiteral("qrc:/probe.qml")));
        // Creation is split in two so that the probe is already in the window when it completes;
        // the Dialog is visible from the start and needs a window to open in.
        QObject *object = component.beginCreate(app.engine()->rootContext());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *probe = qobject_cast<QQuickItem *>(object);
        probe->setParentItem(window->contentItem());
        component.completeCreate();
        auto *dialog = probe->findChild<QObject *>(QStringLiteral("dialog"));
        QVERIFY(dialog);
        // opened turns true only after the enter transition, so the grab below does not catch a
        // half-faded dialog.
        QTRY_VERIFY(dialog->property("opened").toBool());

        const QImage image = window->grabWindow();
        QVERIFY(!image.isNull());
        for (const char *name : {"textField", "switchOff", "switchOn", "button"}) {
            auto *item = probe->findChild<QQuickItem *>(QString::fromLatin1(name));
            QVERIFY2(item, name);
            const double lightness = meanLightness(image, sceneRect(item));
            QVERIFY2(lightness < 0.35, qPrintable(QStringLiteral("%1: %2").arg(name).arg(lightness)));
        }
        // A Dialog is a popup, not an item, so it has no rectangle of its own to map; its
        // background item is measured instead.
        auto *dialogBackground = qvariant_cast<QQuickItem *>(dialog->property("background"));
        QVERIFY(dialogBackground);
        QVERIFY(meanLightness(image, sceneRect(dialogBackground)) < 0.35);
        // beginCreate() leaves the object to its caller, and a visual parent does not own it.
        delete probe;
    }

    void bothScreensDrawDark_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::newRow("main") << false;
        QTest::newRow("menu") << true;
    }

    void bothScreensDrawDark()
    {
        QFETCH(bool, menu);
        AppRig rig(false);
        ZarvekAirRideApp app(AppParts{rig.clock(), rig.central(), rig.keyValues(), rig.credentials(), rig.documents(),
                                      rig.images(), rig.photoPicker()});
        QVERIFY(app.show());
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        if (menu) {
            QObject *route = app.window()->findChild<QObject *>(QStringLiteral("appRoute"));
            QVERIFY(route);
            // invokeMethod() answers false for an unknown method, so the menu row cannot quietly
            // measure the main screen.
            QVERIFY(QMetaObject::invokeMethod(route, "navigateToMenu"));
        }
        const QImage image = app.window()->grabWindow();
        QVERIFY(!image.isNull());
        // The mean is over the whole window, so small bright parts are allowed: a quarter of the
        // pixels at 0.5 and the rest at 0.05 give 0.1625, which passes.
        const double lightness = meanLightness(image, image.rect());
        QVERIFY2(lightness < 0.2, qPrintable(QString::number(lightness)));
    }
};

QTEST_MAIN(tst_DarkAppearance)
#include "tst_DarkAppearance.moc"
