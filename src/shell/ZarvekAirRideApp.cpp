#include "ZarvekAirRideApp.h"

#include "DarkAppearance.h"
#include "FlatSceneRendering.h"
#include "QmlImport.h"
#include "SoftwareRasterThreads.h"
#include "WindowPlacement.h"
#include "app/MainViewModel.h"
#include "platform/InstanceGuard.h"
#include "platform/KeyValueStore.h"
#include "platform/PhotoPicker.h"
#include "platform/QuitSignals.h"
#include "platform/SaveFileChooser.h"
#include "platform/X11StartupNotification.h"
#include "ui/sheets/SecretFieldAccessible.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/EnabledStateAccessible.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>

namespace {

// What a window manager's title bar and borders add, before the window has a
// frame to measure: a common title bar's height.
constexpr QMargins kFrameAllowance{0, 32, 0, 0};

} // namespace

ZarvekAirRideApp::ZarvekAirRideApp(const AppParts &parts, QObject *parent)
    : QObject(parent)
    , m_keyValues(parts.keyValues)
    , m_photoPicker(parts.photoPicker)
    , m_saveFileChooser(parts.saveFileChooser)
    , m_simulated(parts.simulated)
{
    DarkAppearance::apply();
    FlatSceneRendering::apply();
    SoftwareRasterThreads::apply();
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

ZarvekAirRideApp::~ZarvekAirRideApp()
{
    saveGeometry();
}

bool ZarvekAirRideApp::show()
{
    if (m_window)
        return true;
    // The masked fields' factory is asked first, then the one for every item.
    EnabledStateAccessible::install();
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
    place();
    m_window->show();
    return true;
}

void ZarvekAirRideApp::place()
{
    QList<QRect> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    const std::optional<QByteArray> saved = m_keyValues.value(QString::fromLatin1(kGeometryKey));
    const WindowPlacement::Placement placement =
        WindowPlacement::place(screens, saved ? WindowPlacement::fromText(*saved) : std::nullopt,
                               m_window->minimumSize(), kFrameAllowance);
    m_window->setMinimumSize(placement.minimumSize);
    m_window->setGeometry(placement.geometry);
    // Kept while the window is neither maximised nor full screen, so that
    // the next start opens it as the user sized it.
    m_normalGeometry = placement.geometry;
    const auto track = [this] {
        if (m_window->windowStates() == Qt::WindowNoState && m_window->isVisible())
            m_normalGeometry = m_window->geometry();
    };
    connect(m_window, &QWindow::xChanged, this, track);
    connect(m_window, &QWindow::yChanged, this, track);
    connect(m_window, &QWindow::widthChanged, this, track);
    connect(m_window, &QWindow::heightChanged, this, track);
    connect(m_window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            saveGeometry();
    });
}

void ZarvekAirRideApp::saveGeometry()
{
    if (!m_window || m_normalGeometry.isEmpty())
        return;
    const QByteArray text = WindowPlacement::toText(m_normalGeometry);
    if (m_keyValues.value(QString::fromLatin1(kGeometryKey)) != text)
        m_keyValues.setValue(QString::fromLatin1(kGeometryKey), text);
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
    // The token is the later launch's: on X11 its start-up id, whose
    // notification ends here, as that launch shows no window of its own; on
    // Wayland its activation token, which Qt's shell uses when found here.
    if (!activationToken.isEmpty() && !X11StartupNotification::complete(activationToken))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}
