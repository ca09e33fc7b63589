#include "QmlFileDialog.h"

#include "PlatformLog.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace QmlFileDialog {

QWindow *hostWindow()
{
    // The dialog is built in the window's own engine, so only QML windows host it.
    QWindow *focused = QGuiApplication::focusWindow();
    if (focused && qmlEngine(focused))
        return focused;
    const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    const auto shown = std::find_if(windows.cbegin(), windows.cend(),
                                    [](QWindow *window) { return window->isVisible() && qmlEngine(window); });
    return shown == windows.cend() ? nullptr : *shown;
}

QObject *create(QWindow *window, const QByteArray &qml, QVariantMap properties, const char *what, bool &ready)
{
    QQmlComponent component(qmlEngine(window));
    component.setData(qml, QUrl());
    // Creating from a component in error crashes Qt 6.4; a missing module is
    // the usual cause.
    ready = component.isReady();
    if (!ready) {
        qCWarning(lcPlatform, "%s unavailable: %s", what, qPrintable(component.errorString().trimmed()));
        return nullptr;
    }
    properties.insert(QStringLiteral("parentWindow"), QVariant::fromValue(window));
    QObject *dialog = component.createWithInitialProperties(properties);
    if (!dialog)
        return nullptr;
    // The window owns it, so it goes with the engine it was built in.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    dialog->setParent(window);
    return dialog;
}

} // namespace QmlFileDialog
