#pragma once

#include "model/Records.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>

#include <chrono>
#include <functional>
#include <optional>

class KeyValueStore;
class CredentialStore;
class DocumentsDirectory;
class ImageCodec;
class CredentialWorker;
struct CredentialRead;

/// The remembered controllers and their background photos. The list is
/// kept as JSON under kStorageKey; PINs live in the credential store; photos
/// are JPEG files in the documents directory, and so is a copy of a stored
/// list that could not be read.
///
/// The credential store is used from a worker thread only: load() shows the
/// list at once and each PIN arrives when it has been read; persist() hands
/// the worker only the PINs that changed. An entry is removed only for a
/// controller deleted from the list or given no PIN by the caller, never
/// because it could not be read.
class DeviceStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<SavedDevice> savedDevices READ savedDevices WRITE setSavedDevices NOTIFY savedDevicesChanged)
    /// The list the last load() found could not be read, and is kept in a file of its own.
    Q_PROPERTY(bool unreadableListKeptAside READ unreadableListKeptAside NOTIFY unreadableListKeptAsideChanged)
    /// False once a write of the list to the settings failed (a full disk, a
    /// read-only file), until a later one succeeds: each change writes the
    /// whole list again.
    Q_PROPERTY(bool listStored READ listStored NOTIFY listStoredChanged)
    /// False while the keyring does not answer (none on the bus, locked,
    /// failing): PINs cannot be remembered then.
    Q_PROPERTY(bool pinStorageAvailable READ pinStorageAvailable NOTIFY pinStorageAvailableChanged)

public:
    static inline const QString kStorageKey = QStringLiteral("zarvek_airride_sensor_saved_devices_v1");
    /// Where earlier versions kept a list they could not read ("_2", "_3",
    /// ... appended for further ones); load() moves these into files.
    static inline const QString kUnreadableListKey = kStorageKey + QStringLiteral("_unreadable");
    /// A stored list above this size counts as unreadable: 500 controllers
    /// take some 250 KB, and a larger value would stall every start and save.
    static constexpr qsizetype kMaxStoredListBytes = 4 * 1024 * 1024;
    /// Past this many kept-aside lists an unreadable list is left where it is
    /// rather than overwritten.
    static constexpr int kMaxKeptAsideLists = 100;
    /// The identifiers (never a PIN) of the controllers whose PIN the keyring
    /// did not take, one a line: across a restart, the keyring's PIN of those
    /// is known to be behind the controller's.
    static inline const QString kPinsNotInKeyringKey = kStorageKey + QStringLiteral("_pins_not_in_keyring");

    /// The parts must outlive the store. \a unixSeconds gives the time for
    /// photo file names (the wall clock when not given). Loads the list.
    DeviceStore(KeyValueStore &keyValues, CredentialStore &credentials, DocumentsDirectory &documents,
                ImageCodec &images, std::function<qint64()> unixSeconds = {}, QObject *parent = nullptr);
    /// Waits a bounded time for the keyring calls still queued.
    ~DeviceStore() override;

    QList<SavedDevice> savedDevices() const { return m_savedDevices; }
    /// Notifies on every assignment; does not persist by itself.
    void setSavedDevices(const QList<SavedDevice> &devices);

    bool unreadableListKeptAside() const { return m_unreadableListKeptAside; }
    bool listStored() const { return m_listStored; }

    void load();
    /// False when the list was not stored (encoding or the write failed, or
    /// an unreadable list could not be kept aside first).
    bool persist();
    void upsert(const SavedDevice &device);
    void updatePin(const QString &deviceId, const std::optional<QString> &pin);
    /// False for an unknown id or when the changed list was not stored.
    bool updateCarInfo(const QString &deviceId, const QString &carName,
                       const std::optional<QString> &backgroundFilename);
    /// False, and nothing changed, for an unknown id or a pressure that is
    /// not a finite number.
    bool updatePresets(const QString &deviceId, const QList<PressurePreset> &presets);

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
    /// Kept-aside list \a number (1, 2, ...) in the documents directory:
    /// kStorageKey + "_unreadable_" + number + ".json".
    static QString keptAsideListFilename(int number);

    /// True while the remembered PIN of \a deviceId is still being read.
    bool isPinPending(const QString &deviceId) const;
    /// True while any PIN of the loaded list is still being read.
    bool arePinsPending() const;
    bool pinStorageAvailable() const { return m_pinStorageAvailable; }
    /// The last PIN given for \a deviceId is not in the keyring: its write
    /// failed, in this run or one before. The keyring's entry then stays as
    /// it is (never removed for it), and a PIN it holds is not used.
    bool isPinUnsaved(const QString &deviceId) const { return m_unsavedPins.contains(deviceId); }
    /// isPinUnsaved() for a PIN given in this run, which retryUnsavedPins() writes again.
    bool isUnsavedPinKnown(const QString &deviceId) const;
    /// True while a write or removal of \a deviceId's PIN is under way.
    bool isPinBeingStored(const QString &deviceId) const;
    /// Writes again the PINs of this run that the keyring did not take; also
    /// done by every persist().
    void retryUnsavedPins();
    /// Waits up to \a timeout for the keyring calls asked for so far and
    /// applies their results; true when none is left.
    bool finishCredentialWork(std::chrono::milliseconds timeout);

signals:
    void savedDevicesChanged();
    void unreadableListKeptAsideChanged();
    void listStoredChanged();
    /// The last PIN that load() asked for has been read (or failed).
    void pinsRead();
    void pinStorageAvailableChanged();
    void unsavedPinsChanged();
    /// A write or removal of \a deviceId's PIN ended; \a ok: the keyring took it.
    void pinStored(const QString &deviceId, bool ok);

private:
    // What the store knows of one controller's keyring entry.
    struct PinEntry
    {
        enum class State { reading, known, unknown };
        State state = State::unknown;
        std::optional<QString> stored; // the entry's PIN, when known
        std::optional<QString> shown;  // the PIN the record had while reading
        int callsRunning = 0;
        bool callFailed = false;
    };

    int indexOf(const QString &deviceId) const;
    bool keepUnreadableListAside();
    static void cutOverlongNames(QList<SavedDevice> &devices);
    bool keepListAside(const QByteArray &bytes);
    void moveKeptAsideKeysToFiles();
    void setUnreadableListKeptAside(bool kept);
    void syncCredentials();
    void storePin(const QString &deviceId, PinEntry &entry, const std::optional<QString> &pin);
    void onPinRead(const QString &deviceId, const CredentialRead &result);
    void onPinStored(const QString &deviceId, bool ok);
    void setPinStorageAvailable(bool available);
    void setPinUnsaved(const QString &deviceId, bool unsaved);
    void publishPinsLater();

    KeyValueStore &m_keyValues;
    CredentialStore &m_credentials;
    DocumentsDirectory &m_documents;
    ImageCodec &m_images;
    std::function<qint64()> m_unixSeconds;
    QList<SavedDevice> m_savedDevices;
    // The bytes under kStorageKey that the last load() could not read, until
    // they are kept aside and overwritten.
    std::optional<QByteArray> m_unreadableList;
    bool m_unreadableListKeptAside = false;
    bool m_listStored = true;

    CredentialWorker *m_credentialWorker = nullptr;
    QHash<QString, PinEntry> m_pins;
    // Controllers whose PIN a caller set since the last persist().
    QSet<QString> m_pinsSet;
    bool m_pinStorageAvailable = true;
    // Controllers whose last PIN the keyring did not take (kept under kPinsNotInKeyringKey).
    QSet<QString> m_unsavedPins;
    bool m_publishPending = false;
};
