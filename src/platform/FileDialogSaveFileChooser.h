#pragma once

#include "SaveFileChooser.h"

#include <QPointer>

class QWindow;

/// The desktop's save dialog: Qt Quick Dialogs' FileDialog in save mode over
/// the app's window (the focused QML window, else the first shown one).
/// Without Qt Quick Dialogs every request is answered with unavailable().
class FileDialogSaveFileChooser final : public SaveFileChooser
{
    Q_OBJECT

public:
    explicit FileDialogSaveFileChooser(QObject *parent = nullptr);

    void chooseSaveFile(const QString &suggestedName, const QString &nameFilter) override;

private slots:
    void dialogAccepted();
    void dialogRejected();

private:
    QPointer<QObject> m_dialog;
};
