#pragma once

#include <QObject>
#include <QUrl>

/// Lets the user choose one photo among their own pictures. A request is
/// answered later, once: photoPicked() with the chosen file, cancelled(), or
/// unavailable() when this machine cannot show a picker at all.
class PhotoPicker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Asks the user for a photo (images only). A request made while one is
    /// still open joins it.
    Q_INVOKABLE virtual void pickPhoto() = 0;

signals:
    /// The user chose the photo at \a fileUrl (a local file).
    void photoPicked(const QUrl &fileUrl);
    /// The user closed the picker without choosing, or it could not be shown
    /// this time (no window to show it over).
    void cancelled();
    /// No picker can be shown on this machine (a part of it is not installed).
    void unavailable();
};
