#pragma once

#include <QByteArray>
#include <QVariantMap>

class QObject;
class QWindow;

/// What the photo picker and the save-file chooser share: Qt Quick Dialogs'
/// FileDialog built in the engine of the window that hosts it.
namespace QmlFileDialog {

/// The focused QML window, else the first visible one; none without a QML window.
QWindow *hostWindow();

/// Builds \a qml in \a window's engine with \a properties (parentWindow is
/// added), owned by the window. \a ready is false when the component does not
/// load (a missing module: logged as "<what> unavailable"); none then, or
/// when creation fails.
QObject *create(QWindow *window, const QByteArray &qml, QVariantMap properties, const char *what, bool &ready);

} // namespace QmlFileDialog
