/*
 * Shows a QML save dialog and reports the chosen location; nothing is written to disk here. Unlike
 * the photo picker, it builds a new dialog for each request, since the suggested name and filter
 * come with the request. The dialog's accepted and rejected signals lead to fileChosen() or
 * cancelled(), while requests that cannot show a dialog are answered through the event loop, after
 * chooseSaveFile() has returned.
 */
#include "FileDialogSaveFileChooser.h"

#include "QmlFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QVariantMap>
#include <QWindow>

FileDialogSaveFileChooser::FileDialogSaveFileChooser(QObject *parent) : SaveFileChooser(parent) {}

void FileDialogSaveFileChooser::chooseSaveFile(const QString &suggestedName, const QString &nameFilter)
{
    QWindow *window = QmlFileDialog::hostWindow();
    if (!window) {
        QMetaObject::invokeMethod(this, &SaveFileChooser::cancelled, Qt::QueuedConnection);
        return;
    }
    // Deleting null is harmless on the first request. This comes after the window check, so a
    // request without a window leaves the earlier dialog alone.
    delete m_dialog;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // selectedFile joins folder and name: /home/u/Documents and log.txt give
    // /home/u/Documents/log.txt.
    const QVariantMap properties{
        {QStringLiteral("title"), QCoreApplication::translate("FileDialogSaveFileChooser", "Napló mentése")},
        {QStringLiteral("acceptLabel"), QCoreApplication::translate("FileDialogSaveFileChooser", "Mentés")},
        {QStringLiteral("rejectLabel"), QCoreApplication::translate("FileDialogSaveFileChooser", "Mégse")},
        {QStringLiteral("nameFilters"), QStringList{nameFilter}},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
        {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(suggestedName))},
    };
    bool ready = true;
    m_dialog = QmlFileDialog::create(window, "import QtQuick.Dialogs\nFileDialog { fileMode: FileDialog.SaveFile }\n",
                                     properties, "save dialog", ready);
    if (!m_dialog) {
        // ready tells the two failures apart: false means unavailable, true with no dialog means
        // cancelled.
        QMetaObject::invokeMethod(this, ready ? &SaveFileChooser::cancelled : &SaveFileChooser::unavailable,
                                  Qt::QueuedConnection);
        return;
    }
    connect(m_dialog, SIGNAL(accepted()), this, SLOT(dialogAccepted()));
    connect(m_dialog, SIGNAL(rejected()), this, SLOT(dialogRejected()));
    QMetaObject::invokeMethod(m_dialog, "open");
}

void FileDialogSaveFileChooser::dialogAccepted()
{
    // Only a local file is passed on; a remote URL or a vanished dialog ends as cancelled.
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
