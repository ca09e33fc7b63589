/*
 * Hosts the main screen's QML in a real window and lets tests find items by object name and use
 * the mouse on them. The constructor returns only once the window is exposed, so events can be
 * sent from then on. Lookups start at the Loader's current item and walk down the visual tree.
 * Failures in the setup and names that item() cannot find end the whole run through qFatal.
 */
#include "MainScreenView.h"

#include "app/MainViewModel.h"
#include "shell/QmlImport.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

MainScreenView::MainScreenView(AppRig &rig) : m_view(std::make_unique<QQuickView>())
{
    m_view->engine()->addImportPath(QString::fromLatin1(kQmlImportPath));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(kWidth, kHeight);
    // Inside a Loader, as the app's window holds it, so a test can leave the screen.
    static const QByteArray kHost = R"(
import QtQuick
import AirRide.State
import AirRide.Main
Item {
    id: host
    required property MainViewModel viewModel
    property alias screen: loader.item
    property alias shown: loader.active
    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: Component { MainScreen { viewModel: host.viewModel } }
    }
}
)";
    auto *component = new QQmlComponent(m_view->engine(), m_view.get());
    component->setData(kHost, QUrl(QStringLiteral("qrc:/tests/MainScreenHost.qml")));
    // The host declares viewModel as required, so it has to be given at creation.
    QObject *host = component->createWithInitialProperties(
        {{QStringLiteral("viewModel"), QVariant::fromValue(&rig.viewModel())}});
    if (!host)
        qFatal("main screen host: %s", qPrintable(component->errorString()));
    m_view->setContent(component->url(), component, host);
    m_view->show();
    m_view->requestActivate();
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        qFatal("main screen window not exposed");
}

MainScreenView::~MainScreenView() = default;

QQuickItem *MainScreenView::screen() const
{
    return m_view->rootObject()->property("screen").value<QQuickItem *>();
}

void MainScreenView::leaveScreen()
{
    // Unloads the Loader's item. After this screen() is null, isShown() gives false and item()
    // ends the run.
    m_view->rootObject()->setProperty("shown", false);
}

static QQuickItem *findInTree(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    // Depth first, so the first match in child order wins when several items share a name.
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findInTree(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem *MainScreenView::item(const QString &objectName) const
{
    // Repeater delegates are only in the visual tree.
    QQuickItem *found = findInTree(screen(), objectName);
    if (!found)
        qFatal("no item named %s", qPrintable(objectName));
    return found;
}

bool MainScreenView::isShown(const QString &objectName) const
{
    const QQuickItem *found = findInTree(screen(), objectName);
    // isVisible() is also false when a parent is hidden.
    return found && found->isVisible();
}

QVariant MainScreenView::childProperty(const QString &objectName, const QString &childName, const char *property) const
{
    // A missing parent item ends the run, while a missing child gives an invalid QVariant.
    QObject *child = findInTree(item(objectName), childName);
    return child ? child->property(property) : QVariant();
}

QPoint MainScreenView::centreOf(const QString &objectName) const
{
    QQuickItem *target = item(objectName);
    // Scene coordinates are the window's own, which QTest's mouse functions expect.
    return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
}

void MainScreenView::press(const QString &objectName)
{
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, centreOf(objectName));
}

void MainScreenView::release(const QString &objectName)
{
    // The centre is worked out afresh, so the release follows an item that has moved since the
    // press.
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, centreOf(objectName));
}

void MainScreenView::tap(const QString &objectName)
{
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(objectName));
}

void MainScreenView::saveScreenshot(const QString &fileName)
{
    const QString folder = qEnvironmentVariable("AIRRIDE_SCREENSHOT_DIR",
                                                QStringLiteral(AIRRIDE_SCREENSHOT_DEFAULT_DIR));
    // save() does not create folders, so this has to come first.
    QDir().mkpath(folder);
    const QImage image = m_view->grabWindow();
    if (image.isNull() || !image.save(QDir(folder).filePath(fileName)))
        qFatal("could not save screenshot %s", qPrintable(fileName));
}
