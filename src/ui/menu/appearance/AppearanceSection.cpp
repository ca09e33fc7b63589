#include "AppearanceSection.h"

bool AppearanceSection::hasCustomBackground(const std::optional<SavedDevice> &activeDevice)
{
    return activeDevice && activeDevice->backgroundFilename.has_value();
}

void AppearanceSection::setViewModel(MainViewModel *viewModel)
{
    disconnect(m_activeDeviceConnection);
    m_viewModel = viewModel;
    if (viewModel)
        m_activeDeviceConnection = connect(viewModel, &MainViewModel::activeDeviceChanged, this,
                                           &AppearanceSection::refreshCustomBackground);
    emit viewModelChanged();
    refreshCustomBackground();
}

void AppearanceSection::setPhotoPicker(PhotoPicker *picker)
{
    disconnect(m_pickedConnection);
    disconnect(m_cancelledConnection);
    disconnect(m_unavailableConnection);
    m_photoPicker = picker;
    if (picker) {
        m_pickedConnection = connect(picker, &PhotoPicker::photoPicked, this, &AppearanceSection::photoPicked);
        m_cancelledConnection = connect(picker, &PhotoPicker::cancelled, this, [this] { setPicking(false); });
        m_unavailableConnection = connect(picker, &PhotoPicker::unavailable, this, [this] {
            if (!m_picking)
                return;
            setPicking(false);
            m_pickerMessage = tr(kPickerUnavailable);
            emit pickerMessageChanged();
        });
    }
    emit photoPickerChanged();
    setPicking(false);
}

void AppearanceSection::pickPhoto()
{
    if (!m_photoPicker)
        return;
    setPicking(true);
    m_photoPicker->pickPhoto();
}

void AppearanceSection::resetBackground()
{
    if (m_viewModel)
        m_viewModel->resetBackgroundImage();
}

void AppearanceSection::photoPicked(const QUrl &fileUrl)
{
    // The picker serves the whole app: only answers to this section's own
    // requests are applied.
    if (!m_picking)
        return;
    setPicking(false);
    m_selectedPhoto = fileUrl;
    emit selectedPhotoChanged();
    // Each pick applies, the same file again too (it may have changed, or
    // been reset meanwhile). An unreadable or undecodable file changes nothing.
    if (m_viewModel)
        m_viewModel->setCustomBackgroundImageFile(fileUrl);
}

void AppearanceSection::refreshCustomBackground()
{
    m_hasCustomBackground = hasCustomBackground(m_viewModel ? m_viewModel->activeDevice() : std::nullopt);
    emit hasCustomBackgroundChanged();
}

void AppearanceSection::setPicking(bool picking)
{
    m_picking = picking;
    emit pickingChanged();
}
