#include "ZarvekAirRideApp.h"

#include "DarkAppearance.h"
#include "FlatSceneRendering.h"
#include "QmlImport.h"
#include "app/MainViewModel.h"
#include "platform/InstanceGuard.h"
#include "platform/PhotoPicker.h"
#include "platform/QuitSignals.h"
#include "platform/SaveFileChooser.h"
#include "ui/sheets/SecretFieldAccessible.h"
#include "ui/theme/AppTheme.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

ZarvekAirRideApp::ZarvekAirRideApp(const AppParts &parts, QObject *parent)
    : QObject(parent)
    , m_photoPicker(parts.photoPicker)
    , m_saveFileChooser(parts.saveFileChooser)
    , m_simulated(parts.simulated)
{
    DarkAppearance::apply();
    FlatSceneRendering::apply();
    // Small text on a desktop screen reads sharper hinted and rasterised by
    // the font engine than drawn from distance fields, and its glyphs cost
    // less to prepare for the first frame.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    AppTheme::registerFonts();
    m_viewModel = std::make_unique<MainViewModel>(parts.central, parts.scheduler, parts.keyValues, parts.credentials,
                                                  parts.documents, parts.images);
    if (parts.quitSignals)
        connect(parts.quitSignals, &QuitSignals::quitRequested, this, &ZarvekAirRideApp::quit);
    if (parts.instanceGuard)
        connect(parts.instanceGuard, &InstanceGuard::activationRequested, this, &ZarvekAirRideApp::raise);
}

ZarvekAirRideApp::~ZarvekAirRideApp() = default;

bool ZarvekAirRideApp::show()
{
    if (m_window)
        return true;
    SecretFieldAccessible::install();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QString::fromLatin1(kQmlImportPath));
    m_engine->setInitialProperties(
        {{QStringLiteral("viewModel"), QVariant::fromValue(m_viewModel.get())},
         {QStringLiteral("photoPicker"), QVariant::fromValue(&m_photoPicker)},
         {QStringLiteral("simulated"), m_simulated},
         {QStringLiteral("saveFileChooser"), QVariant::fromValue<QObject *>(m_saveFileChooser)}});
    m_engine->load(kWindowUrl);
    const QList<QObject *> roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
    if (!m_window)
        return false;
    m_window->show();
    return true;
}

void ZarvekAirRideApp::quit()
{
    if (m_window)
        m_window->close();
    // Also when the window was never shown, or another window is still open.
    QCoreApplication::quit();
}

void ZarvekAirRideApp::raise(const QByteArray &activationToken)
{
    if (!m_window)
        return;
    // Qt's Wayland shell activates a window with the token it finds here.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}
