#pragma once

#include "model/Records.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <optional>

class KeyValueStore;
class CredentialStore;
class DocumentsDirectory;
class ImageCodec;

/// The remembered controllers and their background photos. The list is
/// kept as JSON under storageKey; PINs live in the credential store; photos
/// are JPEG files in the documents directory.
class DeviceStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<SavedDevice> savedDevices READ savedDevices WRITE setSavedDevices NOTIFY savedDevicesChanged)

public:
    static inline const QString storageKey = QStringLiteral("zarvek_airride_sensor_saved_devices_v1");
    /// Where a stored list that could not be read is kept before the first
    /// overwrite; further ones go to this key with "_2", "_3", ... appended.
    /// The store never changes a value it kept there.
    static inline const QString unreadableListKey = storageKey + QStringLiteral("_unreadable");

    /// The parts must outlive the store. \a unixSeconds gives the time for
    /// photo file names (the wall clock when not given). Loads the list.
    DeviceStore(KeyValueStore &keyValues, CredentialStore &credentials, DocumentsDirectory &documents,
                ImageCodec &images, std::function<qint64()> unixSeconds = {}, QObject *parent = nullptr);

    QList<SavedDevice> savedDevices() const { return m_savedDevices; }
    /// Notifies on every assignment; does not persist by itself.
    void setSavedDevices(const QList<SavedDevice> &devices);

    void load();
    void persist();
    void upsert(const SavedDevice &device);
    void updatePin(const QString &deviceId, const std::optional<QString> &pin);
    void updateCarInfo(const QString &deviceId, const QString &carName, const std::optional<QString> &backgroundFilename);
    void updatePresets(const QString &deviceId, const QList<PressurePreset> &presets);

    /// Writes the photo as a JPEG file and returns its file name, or none.
    std::optional<QString> saveBackgroundImage(const QImage &image, const QString &deviceId);
    /// Removes a photo file; a name that is not a plain file name is ignored.
    void deleteBackgroundImage(const QString &filename);
    /// Reads and decodes a photo file; none for a missing, unreadable or unsafe name.
    std::optional<QImage> loadBackgroundImage(const QString &filename) const;
    /// Absolute path of a photo file inside the documents directory, or none
    /// when \a filename is not a plain file name.
    std::optional<QString> backgroundImagePath(const QString &filename) const;

    /// "bg_" + the id with every character outside [A-Za-z0-9_-] as "_" + "_" + seconds + ".jpg".
    static QString backgroundFilenameFor(const QString &deviceId, qint64 unixSeconds);
    /// Not empty, not "." or "..", and without a directory separator or NUL.
    static bool isPlainFilename(const QString &filename);

signals:
    void savedDevicesChanged();

private:
    int indexOf(const QString &deviceId) const;
    bool keepUnreadableListAside();
    void syncCredentials();

    KeyValueStore &m_keyValues;
    CredentialStore &m_credentials;
    DocumentsDirectory &m_documents;
    ImageCodec &m_images;
    std::function<qint64()> m_unixSeconds;
    QList<SavedDevice> m_savedDevices;
    // The bytes under storageKey that the last load() could not read, until
    // they are kept aside and overwritten.
    std::optional<QByteArray> m_unreadableList;
};
