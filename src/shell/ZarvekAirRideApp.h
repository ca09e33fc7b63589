#pragma once

#include "AppParts.h"
#include "GraphicsDriverWarmUp.h"

#include <QObject>
#include <QRect>
#include <QUrl>

#include <memory>

class KeyValueStore;
class MainViewModel;
class PhotoPicker;
class SaveFileChooser;
class QQmlApplicationEngine;
class QQuickWindow;

/// The composition root: creates the one view model over the given
/// platform parts, keeps it for the life of the app and shows the window
/// with the two routes, always drawn dark; the window gets the view model,
/// the photo picker and whether the radio is the simulated controllers.
class ZarvekAirRideApp : public QObject
{
    Q_OBJECT

public:
    static inline const QUrl kWindowUrl{QStringLiteral("qrc:/AirRide/App/App.qml")};
    /// Where the window's last geometry is kept ("x,y,width,height").
    static constexpr char kGeometryKey[] = "zarvek_airride_window_geometry";

    /// Builds the view model (which starts the link, the store and the
    /// automatic reconnection). Needs the QGuiApplication.
    explicit ZarvekAirRideApp(const AppParts &parts, QObject *parent = nullptr);
    /// Keeps the window's geometry for the next start. Waits a bounded time
    /// (CredentialWorker::kQuitWait) for keyring writes still queued, as the
    /// store goes with the view model.
    ~ZarvekAirRideApp() override;

    /// Loads and shows the window, where it was left when that still fits a
    /// screen, else fitted to the primary screen (WindowPlacement); false
    /// when the window could not be built.
    bool show();
    /// Ends the app the way closing its window does: the window closes (a
    /// held drive control sends its release) and the event loop ends. The
    /// parts' quitSignals call this.
    void quit();
    /// Brings the window to the front (shown, not minimised, activated); a
    /// later launch asks for this through the parts' instanceGuard, with its
    /// launcher's activation token (may be empty).
    void raise(const QByteArray &activationToken = {});

    MainViewModel *viewModel() const { return m_viewModel.get(); }
    /// The window once shown, else null.
    QQuickWindow *window() const { return m_window; }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }

private:
    void place();
    void saveGeometry();

    // First, so that the driver loads while everything else is built.
    GraphicsDriverWarmUp m_graphicsWarmUp;
    std::unique_ptr<MainViewModel> m_viewModel;
    KeyValueStore &m_keyValues;
    PhotoPicker &m_photoPicker;
    SaveFileChooser *m_saveFileChooser = nullptr;
    bool m_simulated = false;
    // Destroyed before the view model the QML still refers to.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QRect m_normalGeometry;
};
