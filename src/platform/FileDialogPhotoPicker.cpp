/*
 * Answers each photo request with a QML file dialog, built on first use and reused while the host
 * window stays the same. pickPhoto() finds the window, gets a dialog from createDialog() and opens
 * it; the accepted and rejected slots turn the outcome into photoPicked() or cancelled(). When no
 * dialog can be shown, the answer is queued, so it arrives after pickPhoto() has returned.
 */
#include "FileDialogPhotoPicker.h"

#include "QmlFileDialog.h"

#include <QDir>
#include <QImageReader>
#include <QMetaObject>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>

#include <algorithm>

namespace {
QByteArray dialogQml(const QString &module)
{
    return "import " + module.toUtf8() + "\nFileDialog { fileMode: FileDialog.OpenFile }\n";
}
} // namespace

FileDialogPhotoPicker::FileDialogPhotoPicker(QObject *parent, const QString &dialogModule)
    : PhotoPicker(parent), m_dialogModule(dialogModule)
{}

QStringList FileDialogPhotoPicker::nameFilters(const QList<QByteArray> &formats)
{
    QStringList patterns;
    for (const QByteArray &format : formats) {
        // Lower case makes PNG and png the same pattern, so PNG, jpg and png end up as "*.jpg
        // *.png".
        const QString suffix = QString::fromLatin1(format).trimmed().toLower();
        if (!suffix.isEmpty())
            patterns.append(QStringLiteral("*.") + suffix);
    }
    // std::unique drops only neighbouring duplicates, so the list must be sorted first.
    std::sort(patterns.begin(), patterns.end());
    patterns.erase(std::unique(patterns.begin(), patterns.end()), patterns.end());
    return {tr("Képek (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

void FileDialogPhotoPicker::pickPhoto()
{
    QWindow *window = QmlFileDialog::hostWindow();
    if (!window) {
        answerCancelledLater();
        return;
    }
    // Deleting the dialog also nulls the QPointer, which makes the next block build one for the
    // current window.
    if (m_dialog && m_dialog->property("parentWindow").value<QWindow *>() != window)
        delete m_dialog;
    if (!m_dialog) {
        bool ready = true;
        m_dialog = createDialog(window, ready);
        if (!ready) {
            answerUnavailableLater();
            return;
        }
    }
    // Null with ready still true is answered as a cancelled request, not as a missing dialog
    // module.
    if (!m_dialog) {
        answerCancelledLater();
        return;
    }
    // Opening an open dialog leaves it as it is: the request joins it.
    QMetaObject::invokeMethod(m_dialog, "open");
}

QObject *FileDialogPhotoPicker::createDialog(QWindow *window, bool &ready)
{
    QVariantMap properties{
        {QStringLiteral("title"), tr(kTitle)},
        {QStringLiteral("acceptLabel"), tr(kAcceptLabel)},
        {QStringLiteral("rejectLabel"), tr(kRejectLabel)},
        {QStringLiteral("nameFilters"), nameFilters(QImageReader::supportedImageFormats())},
    };
    // The start folder is given only when the dialog is built, and only if it exists; otherwise
    // the dialog keeps its own default.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        properties.insert(QStringLiteral("currentFolder"), QUrl::fromLocalFile(pictures));
    QObject *dialog = QmlFileDialog::create(window, dialogQml(m_dialogModule), properties, "photo picker", ready);
    if (!dialog)
        return nullptr;
    // The dialog is known here only as a QObject, so its signals are connected by name at run
    // time.
    connect(dialog, SIGNAL(accepted()), this, SLOT(dialogAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(dialogRejected()));
    return dialog;
}

void FileDialogPhotoPicker::dialogAccepted()
{
    // A dialog already gone gives an empty URL, which is not a local file, so it counts as
    // cancelled, as does a remote selection.
    const QUrl file = m_dialog ? m_dialog->property("selectedFile").toUrl() : QUrl();
    if (file.isLocalFile())
        emit photoPicked(file);
    else
        emit cancelled();
}

void FileDialogPhotoPicker::dialogRejected()
{
    emit cancelled();
}

void FileDialogPhotoPicker::answerCancelledLater()
{
    QMetaObject::invokeMethod(this, &PhotoPicker::cancelled, Qt::QueuedConnection);
}

void FileDialogPhotoPicker::answerUnavailableLater()
{
    QMetaObject::invokeMethod(this, &PhotoPicker::unavailable, Qt::QueuedConnection);
}
