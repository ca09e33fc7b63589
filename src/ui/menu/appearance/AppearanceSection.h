#pragma once

#include "app/MainViewModel.h"
#include "model/Records.h"
#include "platform/PhotoPicker.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The state and actions of the appearance section while it is shown: asks
/// the photo picker for a photo and hands each chosen one to the view model,
/// and tells whether the active controller has a photo to reset.
class AppearanceSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MainViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(PhotoPicker *photoPicker READ photoPicker WRITE setPhotoPicker NOTIFY photoPickerChanged)
    /// The active controller has a photo of its own (the reset button shows).
    Q_PROPERTY(bool hasCustomBackground READ hasCustomBackground NOTIFY hasCustomBackgroundChanged)
    /// The last photo chosen here, empty until one is.
    Q_PROPERTY(QUrl selectedPhoto READ selectedPhoto NOTIFY selectedPhotoChanged)
    /// A request to the picker is open.
    Q_PROPERTY(bool picking READ picking NOTIFY pickingChanged)
    /// Why no photo can be chosen here, empty while the picker works.
    Q_PROPERTY(QString pickerMessage READ pickerMessage NOTIFY pickerMessageChanged)

public:
    // Hungarian, the source language; shown through tr().
    static constexpr const char *kPickerUnavailable = QT_TR_NOOP("A fotóválasztó nem érhető el ezen a gépen.");

    using QObject::QObject;

    static bool hasCustomBackground(const std::optional<SavedDevice> &activeDevice);

    MainViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(MainViewModel *viewModel);
    PhotoPicker *photoPicker() const { return m_photoPicker; }
    void setPhotoPicker(PhotoPicker *picker);

    bool hasCustomBackground() const { return m_hasCustomBackground; }
    QUrl selectedPhoto() const { return m_selectedPhoto; }
    bool picking() const { return m_picking; }
    QString pickerMessage() const { return m_pickerMessage; }

    /// "SAJÁT HÁTTÉRKÉP KIVÁLASZTÁSA": asks the picker; the chosen photo
    /// becomes the active controller's background.
    Q_INVOKABLE void pickPhoto();
    /// "ALAPÉRTELMEZETT CARBON HÁTTÉR VISSZAÁLLÍTÁSA".
    Q_INVOKABLE void resetBackground();

signals:
    void viewModelChanged();
    void photoPickerChanged();
    void hasCustomBackgroundChanged();
    void selectedPhotoChanged();
    void pickingChanged();
    void pickerMessageChanged();

private:
    void refreshCustomBackground();
    void photoPicked(const QUrl &fileUrl);
    void setPicking(bool picking);

    QPointer<MainViewModel> m_viewModel;
    QPointer<PhotoPicker> m_photoPicker;
    QMetaObject::Connection m_activeDeviceConnection;
    QMetaObject::Connection m_pickedConnection;
    QMetaObject::Connection m_cancelledConnection;
    QMetaObject::Connection m_unavailableConnection;
    bool m_hasCustomBackground = false;
    QUrl m_selectedPhoto;
    bool m_picking = false;
    QString m_pickerMessage;
};
