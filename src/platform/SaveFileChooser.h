#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

/// Lets the user choose where a file the app writes goes. A request is
/// answered later, once: fileChosen() with the place, cancelled(), or
/// unavailable() when this machine cannot show a dialog at all.
class SaveFileChooser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Asks for a place to save a file, offering \a suggestedName in the
    /// user's documents folder and files of \a nameFilter ("CSV (*.csv)").
    Q_INVOKABLE virtual void chooseSaveFile(const QString &suggestedName, const QString &nameFilter) = 0;

signals:
    /// The file at \a fileUrl (a local file) is to be written.
    void fileChosen(const QUrl &fileUrl);
    void cancelled();
    void unavailable();
};
