#pragma once

#include "PhotoPicker.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>

class QWindow;

/// The desktop's picker: Qt Quick Dialogs' FileDialog over the app's window
/// (the focused QML window, else the first shown one), limited to the image
/// formats Qt can decode and opening in the user's pictures folder. The
/// dialog is built in that window's QML engine on the first request and kept.
/// Without Qt Quick Dialogs every request is answered with unavailable(),
/// and a warning says why.
class FileDialogPhotoPicker final : public PhotoPicker
{
    Q_OBJECT

public:
    // Hungarian, the source language; shown through tr().
    static constexpr const char *kTitle = QT_TR_NOOP("Saját háttérkép kiválasztása");
    static constexpr const char *kAcceptLabel = QT_TR_NOOP("Kiválasztás");
    static constexpr const char *kRejectLabel = QT_TR_NOOP("Mégse");

    static inline const QString kDialogModule = QStringLiteral("QtQuick.Dialogs");

    /// \a dialogModule is the QML module that provides FileDialog.
    explicit FileDialogPhotoPicker(QObject *parent = nullptr, const QString &dialogModule = kDialogModule);

    /// The dialog's one name filter for image files of \a formats (as
    /// QImageReader names them): "Képek (*.jpeg *.jpg *.png)".
    static QStringList nameFilters(const QList<QByteArray> &formats);

    void pickPhoto() override;

    /// The dialog of the last request, null before the first one.
    QObject *dialog() const { return m_dialog; }

private slots:
    void dialogAccepted();
    void dialogRejected();

private:
    /// The dialog, or null when its component cannot be built (\a ready false then).
    QObject *createDialog(QWindow *window, bool &ready);
    void answerCancelledLater();
    void answerUnavailableLater();

    QString m_dialogModule;
    QPointer<QObject> m_dialog;
};
