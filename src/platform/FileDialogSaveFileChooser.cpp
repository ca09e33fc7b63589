#include "FileDialogSaveFileChooser.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QVariantMap>
#include <QWindow>

#include <algorithm>

namespace {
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
} // namespace

FileDialogSaveFileChooser::FileDialogSaveFileChooser(QObject *parent) : SaveFileChooser(parent) {}

void FileDialogSaveFileChooser::chooseSaveFile(const QString &suggestedName, const QString &nameFilter)
{
    QWindow *window = hostWindow();
    if (!window) {
        QMetaObject::invokeMethod(this, &SaveFileChooser::cancelled, Qt::QueuedConnection);
        return;
    }
    delete m_dialog;
    QQmlComponent component(qmlEngine(window));
    component.setData("import QtQuick.Dialogs\nFileDialog { fileMode: FileDialog.SaveFile }\n", QUrl());
    // Creating from a component in error crashes Qt 6.4.
    if (!component.isReady()) {
        qWarning("save dialog unavailable: %s", qPrintable(component.errorString().trimmed()));
        QMetaObject::invokeMethod(this, &SaveFileChooser::unavailable, Qt::QueuedConnection);
        return;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QVariantMap properties{
        {QStringLiteral("parentWindow"), QVariant::fromValue(window)},
        {QStringLiteral("title"), QCoreApplication::translate("FileDialogSaveFileChooser", "Napló mentése")},
        {QStringLiteral("acceptLabel"), QCoreApplication::translate("FileDialogSaveFileChooser", "Mentés")},
        {QStringLiteral("rejectLabel"), QCoreApplication::translate("FileDialogSaveFileChooser", "Mégse")},
        {QStringLiteral("nameFilters"), QStringList{nameFilter}},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
        {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(suggestedName))},
    };
    m_dialog = component.createWithInitialProperties(properties);
    if (!m_dialog) {
        QMetaObject::invokeMethod(this, &SaveFileChooser::cancelled, Qt::QueuedConnection);
        return;
    }
    QQmlEngine::setObjectOwnership(m_dialog, QQmlEngine::CppOwnership);
    m_dialog->setParent(window);
    connect(m_dialog, SIGNAL(accepted()), this, SLOT(dialogAccepted()));
    connect(m_dialog, SIGNAL(rejected()), this, SLOT(dialogRejected()));
    QMetaObject::invokeMethod(m_dialog, "open");
}

void FileDialogSaveFileChooser::dialogAccepted()
{
    const QUrl file = m_dialog ? m_dialog->property("selectedFile").toUrl() : QUrl();
    if (file.isLocalFile())
        emit fileChosen(file);
    else
        emit cancelled();
}

void FileDialogSaveFileChooser::dialogRejected()
{
    emit cancelled();
}
