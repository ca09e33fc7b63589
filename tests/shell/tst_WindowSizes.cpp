// The main screen in the real window at its smallest size and at larger ones,
// with the longest names the fields accept and with longer ones: nothing is
// pushed out of the window, cut at its edges or drawn over its neighbour.

#include "AppRig.h"
#include "StrictWarnings.h"
#include "VisibleItem.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "app/PressureHistory.h"
#include "model/DeviceStore.h"
#include "model/Records.h"
#include "shell/QmlPlugins.h"
#include "shell/ZarvekAirRideApp.h"

#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kHoldTime = 4000;
constexpr qint64 kNightTime = 8LL * 3600 * 1000;
// The smallest text the screen is designed with (card captions, lamp labels).
constexpr qreal kSmallestPixelSize = 8;

QString repeated(QChar c, int count)
{
    return QString(count, c);
}

} // namespace

class tst_WindowSizes : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }
    void cleanup()
    {
        m_app.reset();
        m_rig.reset();
    }

    void theWindowHasASmallestSize();
    void mainScreenFits_data();
    void mainScreenFits();
    void leakWarningFits_data();
    void leakWarningFits();

private:
    bool launch(bool logIn = true);
    // A session on a leaking controller eight hours ago, then the app opened again.
    bool launchAfterALeakyNight();
    bool showApp();
    // Empty when every named item shows whole inside \a bounds, else which does not.
    QString outside(const QStringList &names, const QRectF &bounds) const;
    QQuickItem *item(const QString &name) const;
    QRectF sceneRect(const QString &name) const;

    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<ZarvekAirRideApp> m_app;
};

bool tst_WindowSizes::showApp()
{
    m_app = std::make_unique<ZarvekAirRideApp>(AppParts{m_rig->clock(), m_rig->central(), m_rig->keyValues(),
                                                        m_rig->credentials(), m_rig->documents(), m_rig->images(),
                                                        m_rig->photoPicker()});
    return m_app->show() && QTest::qWaitForWindowExposed(m_app->window());
}

bool tst_WindowSizes::launch(bool logIn)
{
    m_rig = std::make_unique<AppRig>(false);
    m_rig->seedSavedDevice(0, m_rig->controllerPin(0));
    if (!showApp())
        return false;
    if (!logIn)
        return true;
    m_rig->advance(AppRig::kStartupTime + AppRig::kLoginTime);
    return m_app->viewModel()->link().authenticated();
}

bool tst_WindowSizes::launchAfterALeakyNight()
{
    SimulatorSettings leaking;
    leaking.leakPsiPerHour = {6.0f, 0.0f, 0.0f};
    m_rig = std::make_unique<AppRig>(false, leaking);
    // The window's view model reads the wall clock: the session ended a night before now.
    m_rig->setUnixSeconds(QDateTime::currentSecsSinceEpoch() - kNightTime / 1000);
    m_rig->start();
    m_rig->advance(MainViewModel::kStartupReconnectDelay.count() + 100);
    m_rig->scanForControllers();
    m_rig->viewModel().loginFlow()->connectToScanned(m_rig->scanned(0), m_rig->controllerPin(0), true);
    m_rig->advance(AppRig::kStartupTime + AppRig::kLoginTime + 20000);
    m_rig->stop();
    m_rig->clock().advance(kNightTime);
    if (!showApp())
        return false;
    m_rig->advance(AppRig::kStartupTime + AppRig::kLoginTime + 15000);
    return m_app->viewModel()->link().authenticated();
}

QString tst_WindowSizes::outside(const QStringList &names, const QRectF &bounds) const
{
    for (const QString &name : names) {
        const QRectF rect = sceneRect(name);
        if (rect.isEmpty() || !bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
            return u"%1 at %2,%3 %4x%5 in %6x%7"_s.arg(name)
                .arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height())
                .arg(bounds.width())
                .arg(bounds.height());
    }
    return {};
}

QQuickItem *tst_WindowSizes::item(const QString &name) const
{
    return findVisible(m_app->window()->contentItem(), name);
}

QRectF tst_WindowSizes::sceneRect(const QString &name) const
{
    QQuickItem *found = item(name);
    return found ? found->mapRectToScene(QRectF(0, 0, found->width(), found->height())) : QRectF();
}

void tst_WindowSizes::theWindowHasASmallestSize()
{
    QVERIFY(launch(false));
    QQuickWindow *window = m_app->window();
    // A phone-sized window is allowed, a smaller one is not.
    QVERIFY2(window->minimumWidth() > 0 && window->minimumWidth() <= 360,
             qPrintable(QString::number(window->minimumWidth())));
    QVERIFY2(window->minimumHeight() > 0 && window->minimumHeight() <= 640,
             qPrintable(QString::number(window->minimumHeight())));

    // There the link badge still has room for its words.
    window->resize(window->minimumSize());
    QTRY_COMPARE(window->size(), window->minimumSize());
    QQuickItem *badge = item(u"badgeText"_s);
    QVERIFY(badge);
    QCOMPARE(badge->property("text").toString(), u"OFFLINE"_s);
    QVERIFY(!badge->property("truncated").toBool());
}

void tst_WindowSizes::mainScreenFits_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("carName");
    QTest::addColumn<QString>("presetName");
    // Empty keeps the controller's own.
    QTest::addColumn<QString>("deviceName");
    // The whole name is shown (else it may end in an ellipsis).
    QTest::addColumn<bool>("whole");

    const QString longestCar = repeated(u'W', SavedDevice::kMaxCarNameLength);
    const QString longestPreset = repeated(u'Ő', PressurePreset::kMaxNameLength);
    // Stored lists can hold longer names than the fields take.
    const QString longerCar = repeated(u'W', 3 * SavedDevice::kMaxCarNameLength);
    const QString longerPreset = repeated(u'W', 3 * PressurePreset::kMaxNameLength);
    // As long as an advertisement can carry (248 bytes).
    const QString advertised = u"Zarvek Air Ride "_s + repeated(u'W', 248 - 16);
    const QString words = u"Ődöngő Kombi Őrségi Rendszám 1"_s.left(SavedDevice::kMaxCarNameLength);

    QTest::newRow("smallest, longest names") << QSize() << longestCar << longestPreset << QString() << true;
    QTest::newRow("smallest, words") << QSize() << words << u"Őszi Hétvégi Túra"_s << QString() << true;
    QTest::newRow("smallest, longer names") << QSize() << longerCar << longerPreset << advertised << false;
    // A 600 px tall display with a top panel: the window cannot get its smallest height.
    QTest::newRow("360x568, longest names") << QSize(360, 568) << longestCar << longestPreset << QString() << true;
    QTest::newRow("390x640, longest names") << QSize(390, 640) << longestCar << longestPreset << QString() << true;
    QTest::newRow("390x844, longest names") << QSize(390, 844) << longestCar << longestPreset << QString() << true;
    QTest::newRow("1280x1000, longest names") << QSize(1280, 1000) << longestCar << longestPreset << QString() << true;
    QTest::newRow("1280x1000, longer names") << QSize(1280, 1000) << longerCar << longerPreset << advertised << false;
}

void tst_WindowSizes::mainScreenFits()
{
    QFETCH(QSize, size);
    QFETCH(QString, carName);
    QFETCH(QString, presetName);
    QFETCH(QString, deviceName);
    QFETCH(bool, whole);
    QVERIFY(launch());
    QQuickWindow *window = m_app->window();
    if (!size.isValid())
        size = window->minimumSize();
    QVERIFY(!size.isEmpty());
    window->resize(size);
    QTRY_COMPARE(window->size(), size);

    MainViewModel &viewModel = *m_app->viewModel();
    // Stored as another program or an older version may have stored them.
    SavedDevice device = *viewModel.activeDevice();
    device.carName = carName;
    if (!deviceName.isEmpty())
        device.name = deviceName;
    device.presets[1].name = presetName;
    device.presets[1].frontPsi = 80;
    device.presets[1].rearPsi = 70;
    viewModel.deviceStore()->upsert(device);
    m_rig->settle();
    viewModel.holdPreset(1);
    m_rig->advance(kHoldTime);
    QVERIFY(viewModel.link().holdState.active);
    QCOMPARE(viewModel.activePresetName(), presetName);
    // The layouts take the new size and texts in the polish of the window's
    // next frame: a real frame is what is waited for.
    QSignalSpy frame(window, &QQuickWindow::frameSwapped);
    window->update();
    QVERIFY(frame.wait());

    // Inside the window, whole.
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    for (const QString &name :
         {u"menuButton"_s, u"autoButton"_s, u"statusBadge"_s, u"frontCard"_s, u"commonCard"_s, u"rearCard"_s,
          u"holdLine"_s, u"relay1"_s, u"relay4"_s, u"carView"_s, u"frontUpButton"_s, u"rearDownButton"_s,
          u"allUpButton"_s, u"allDownButton"_s, u"carNameText"_s, u"carNamePencil"_s, u"infoBar"_s}) {
        const QRectF rect = sceneRect(name);
        QVERIFY2(!rect.isEmpty(), qPrintable(name));
        QVERIFY2(bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect),
                 qPrintable(u"%1 at %2,%3 %4x%5 in %6x%7"_s.arg(name)
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height())
                                .arg(size.width())
                                .arg(size.height())));
    }

    // Top to bottom, each part below the one before.
    const QStringList column{u"statusBadge"_s, u"frontCard"_s,   u"holdLine"_s, u"relay1"_s,
                             u"allUpButton"_s, u"carNameText"_s, u"infoBar"_s};
    for (int i = 1; i < column.size(); ++i) {
        const QRectF above = sceneRect(column[i - 1]);
        const QRectF below = sceneRect(column[i]);
        QVERIFY2(above.bottom() <= below.top() + 0.5, qPrintable(u"%1 ends at %2, %3 starts at %4"_s.arg(column[i - 1])
                                                                     .arg(above.bottom())
                                                                     .arg(column[i])
                                                                     .arg(below.top())));
    }
    // The pencil beside the name, not over it.
    QVERIFY(sceneRect(u"carNameText"_s).right() <= sceneRect(u"carNamePencil"_s).left() + 0.5);

    // The names are shown whole where the fields accepted them, and never
    // smaller than the screen's smallest text.
    QQuickItem *carText = item(u"carNameText"_s);
    QQuickItem *holdLine = item(u"holdLine"_s);
    QCOMPARE(carText->property("text").toString(), carName.toUpper());
    QCOMPARE(holdLine->property("text").toString(), u"AUTOMATA NYOMÁSTARTÁS AKTÍV  •  "_s + presetName);
    if (whole) {
        QVERIFY(!carText->property("truncated").toBool());
        QVERIFY(!holdLine->property("truncated").toBool());
    }
    const qreal carScale = carText->mapRectToScene(QRectF(0, 0, 100, 100)).height() / 100;
    const qreal carPixelSize = carText->property("font").value<QFont>().pixelSize() * carScale;
    QVERIFY2(carPixelSize >= kSmallestPixelSize - 0.01, qPrintable(QString::number(carPixelSize)));

    // Editing the name: the taller field still leaves the footer in the window.
    const QRectF nameArea = sceneRect(u"carNameButton"_s);
    QTest::mouseClick(window, Qt::LeftButton, {}, nameArea.center().toPoint());
    QTRY_VERIFY(item(u"carNameField"_s));
    // The field arrives by a Loader; the column lays it out in a later polish.
    QTRY_VERIFY(sceneRect(u"allDownButton"_s).bottom() <= sceneRect(u"carNameField"_s).top() + 0.5
                && sceneRect(u"carNameField"_s).bottom() <= sceneRect(u"infoBar"_s).top() + 0.5);
    for (const QString &name : {u"carNameField"_s, u"carNameSaveButton"_s, u"infoBar"_s, u"allDownButton"_s}) {
        const QRectF rect = sceneRect(name);
        QVERIFY2(!rect.isEmpty() && bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect),
                 qPrintable(u"%1 at %2,%3 %4x%5 while editing"_s.arg(name)
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height())));
    }
}

void tst_WindowSizes::leakWarningFits_data()
{
    QTest::addColumn<bool>("holding");
    QTest::addColumn<QSize>("size");
    QTest::newRow("warning") << false << QSize();
    // Both lines under the cards: the tallest the bar gets.
    QTest::newRow("warning and hold") << true << QSize();
    QTest::newRow("warning and hold, 360x568") << true << QSize(360, 568);
}

void tst_WindowSizes::leakWarningFits()
{
    QFETCH(bool, holding);
    QFETCH(QSize, size);
    QVERIFY(launchAfterALeakyNight());
    MainViewModel &viewModel = *m_app->viewModel();
    QVERIFY(!viewModel.pressureHistory()->overnightWarning().isEmpty());

    QQuickWindow *window = m_app->window();
    if (!size.isValid())
        size = window->minimumSize();
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    const QString longestCar = repeated(u'W', SavedDevice::kMaxCarNameLength);
    viewModel.setCarName(longestCar);
    if (holding) {
        viewModel.savePreset(1, PressurePreset{1, repeated(u'Ő', PressurePreset::kMaxNameLength), 80, 70});
        m_rig->advance(200);
        viewModel.holdPreset(1);
        m_rig->advance(kHoldTime);
        QVERIFY(viewModel.link().holdState.active);
    }
    m_rig->settle();
    // The layouts take the new size and texts in the polish of the window's
    // next frame: a real frame is what is waited for.
    QSignalSpy frame(window, &QQuickWindow::frameSwapped);
    window->update();
    QVERIFY(frame.wait());

    QQuickItem *warning = item(u"leakWarningLine"_s);
    QVERIFY(warning);
    QCOMPARE(warning->property("text").toString(), viewModel.pressureHistory()->overnightWarning());
    QCOMPARE(item(u"carNameText"_s)->property("text").toString(), longestCar.toUpper());
    QVERIFY(!item(u"carNameText"_s)->property("truncated").toBool());

    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    const QString notInside = outside({u"leakWarningLine"_s, u"frontCard"_s, u"rearCard"_s, u"relay1"_s,
                                       u"frontUpButton"_s, u"rearDownButton"_s, u"allUpButton"_s, u"allDownButton"_s,
                                       u"carNameText"_s, u"carNamePencil"_s, u"infoBar"_s},
                                      bounds);
    QVERIFY2(notInside.isEmpty(), qPrintable(notInside));
    // The warning wraps or elides within its own width, never wider.
    QVERIFY2(warning->property("contentWidth").toReal() <= warning->width() + 0.5,
             qPrintable(u"%1 in %2"_s.arg(warning->property("contentWidth").toReal()).arg(warning->width())));
    QVERIFY(warning->property("lineCount").toInt() <= 2);

    // Top to bottom, the warning between the cards and the relays.
    QStringList column{u"frontCard"_s,   u"leakWarningLine"_s, u"relay1"_s,
                       u"allUpButton"_s, u"carNameText"_s,     u"infoBar"_s};
    if (holding)
        column.insert(1, u"holdLine"_s);
    for (int i = 1; i < column.size(); ++i) {
        const QRectF above = sceneRect(column[i - 1]);
        const QRectF below = sceneRect(column[i]);
        QVERIFY2(above.bottom() <= below.top() + 0.5, qPrintable(u"%1 ends at %2, %3 starts at %4"_s.arg(column[i - 1])
                                                                     .arg(above.bottom())
                                                                     .arg(column[i])
                                                                     .arg(below.top())));
    }
}

QTEST_MAIN(tst_WindowSizes)
#include "tst_WindowSizes.moc"
