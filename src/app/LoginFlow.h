#pragma once

#include "link/BleConnectionState.h"
#include "model/Records.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <chrono>
#include <functional>
#include <optional>

class BleManager;
class DeviceStore;
class KeyValueStore;
class Scheduler;

/// Connecting and pairing: when to ask for a PIN or the master password,
/// what a refusal means, and what is remembered after a login (the PIN, the
/// controller used last). The view model hands it the link's changes one
/// event-loop turn late, as it sees them; the sheets read its flags.
class LoginFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LoginFlow belongs to the view model")

    // Sheet flags; screens may set them false to dismiss.
    Q_PROPERTY(bool showPinDialog READ showPinDialog WRITE setShowPinDialog NOTIFY showPinDialogChanged)
    Q_PROPERTY(bool showChangePinAfterMaster READ showChangePinAfterMaster WRITE setShowChangePinAfterMaster NOTIFY
                   showChangePinAfterMasterChanged)

    // The login attempt in progress.
    Q_PROPERTY(bool hasPendingConnectScanned READ hasPendingConnectScanned NOTIFY pendingConnectScannedChanged)
    Q_PROPERTY(bool pendingSavePin READ pendingSavePin WRITE setPendingSavePin NOTIFY pendingSavePinChanged)
    // Whether a PIN is pending; the PIN itself never reaches QML.
    Q_PROPERTY(bool hasPendingPinValue READ hasPendingPinValue NOTIFY pendingPinValueChanged)
    /// The controller refused the PIN or the master password of the attempt
    /// in progress; cleared by the next attempt, an edit (clearLoginRefusal())
    /// or the sheet's closing.
    Q_PROPERTY(bool pinRefused READ pinRefused NOTIFY loginRefusalChanged)
    Q_PROPERTY(bool masterPasswordRefused READ masterPasswordRefused NOTIFY loginRefusalChanged)
    /// The last saved controller a connect searched for and did not find; empty when none.
    Q_PROPERTY(QString notFoundDeviceId READ notFoundDeviceId NOTIFY notFoundDeviceIdChanged)

    /// Shown near the PIN sheets' save switch while no PIN can be remembered
    /// (the keyring does not answer); empty otherwise.
    Q_PROPERTY(QString pinSaveNotice READ pinSaveNotice NOTIFY pinSaveNoticeChanged)
    /// Shown on the PIN sheets and in the saved-devices section while the
    /// active controller's new PIN is not in the keyring; empty otherwise.
    Q_PROPERTY(QString pinChangeNotice READ pinChangeNotice NOTIFY pinChangeNoticeChanged)
    /// The controllers' factory PIN as the pairing sheet hints it; a setting
    /// (empty: no hint), so the app's code holds no credential.
    Q_PROPERTY(QString factoryPinHint READ factoryPinHint CONSTANT)

public:
    static inline const QString kFactoryPinHintKey = QStringLiteral("zarvek_airride_factory_pin_hint");
    static inline const QString kDefaultFactoryPinHint = QStringLiteral("4962");
    /// The controller logged in to last, which the start-up reconnection
    /// takes first when several are in range.
    static inline const QString kLastUsedDeviceKey = QStringLiteral("zarvek_airride_last_used_device");
    // Hungarian, the source language; shown through tr().
    static constexpr const char *kPinNotSavableNotice = QT_TR_NOOP(
        "A rendszer kulcstartója nem érhető el, a PIN nem menthető.");
    static constexpr const char *kPinNotStoredNotice = QT_TR_NOOP(
        "Az új PIN nem került a kulcstartóba – újrapróbálom.");
    // After a restart the PIN the keyring missed is not known any more.
    static constexpr const char *kPinNotStoredBeforeNotice = QT_TR_NOOP(
        "A legutóbb beállított PIN nem került a kulcstartóba – add meg újra.");
    /// How often a PIN the keyring did not take is written again.
    static constexpr std::chrono::milliseconds kPinRetryInterval{60000};

    /// The view model's active controller, read and chosen by the flow.
    struct ActiveController
    {
        std::function<std::optional<SavedDevice>()> get;
        std::function<void(const std::optional<SavedDevice> &)> set;
    };

    /// All parts must outlive the flow.
    LoginFlow(BleManager &link, DeviceStore &store, KeyValueStore &keyValues, Scheduler &scheduler,
              ActiveController active, QObject *parent = nullptr);

    // Connecting.
    Q_INVOKABLE void connectToDevice(const SavedDevice &device);
    /// connectToDevice() for the saved record with \a deviceId; nothing when there is none.
    Q_INVOKABLE void connectToDeviceId(const QString &deviceId);
    Q_INVOKABLE void connectToScanned(const ScannedDevice &scanned, const QString &pin, bool savePin);
    /// The PIN sheet's submit: records the PIN and the save choice, then authenticates.
    Q_INVOKABLE void submitPin(const QString &pin, bool savePin);
    /// Master-password login: "AUTH_MASTER:" + \a password, written with response.
    Q_INVOKABLE void submitMasterPassword(const QString &password);
    /// Sends "SET_PIN:" + \a newPin; when the command went out (the link is
    /// logged in), it is remembered if a PIN was, or if the login in progress
    /// is to remember its PIN (pendingSavePin).
    Q_INVOKABLE void changePin(const QString &newPin);
    /// Whether changePin() now would reach the controller: the link drops it unless logged in.
    bool pinChangeIsSent() const;
    /// The keyring is still writing the active controller's PIN (after changePin()).
    bool isPinChangeBeingStored() const;
    Q_INVOKABLE void clearLoginRefusal();

    bool showPinDialog() const { return m_showPinDialog; }
    void setShowPinDialog(bool show);
    bool showChangePinAfterMaster() const { return m_showChangePinAfterMaster; }
    void setShowChangePinAfterMaster(bool show);
    bool hasPendingConnectScanned() const { return m_pendingConnectScanned.has_value(); }
    bool pendingSavePin() const { return m_pendingSavePin; }
    void setPendingSavePin(bool save);
    std::optional<QString> pendingPinValue() const { return m_pendingPinValue; }
    bool hasPendingPinValue() const { return m_pendingPinValue.has_value(); }
    void setPendingPinValue(const QString &pin) { setPendingPin(pin); }
    bool pinRefused() const { return m_loginRefusal == LoginRefusal::pin; }
    bool masterPasswordRefused() const { return m_loginRefusal == LoginRefusal::masterPassword; }
    QString notFoundDeviceId() const { return m_notFoundDeviceId; }
    QString pinSaveNotice() const;
    QString pinChangeNotice() const;
    QString factoryPinHint() const { return m_factoryPinHint; }
    /// The identifier under kLastUsedDeviceKey, empty when none.
    QString lastUsedDeviceId() const;

    // The link's changes, as the view model delivers them.
    void connectionStateDelivered(BleConnectionState state);
    /// The first authenticated state of a login.
    void loginDelivered();
    void connectedDeviceIdDelivered(const QString &deviceId);
    void loginAnswerDelivered(bool masterPassword, bool accepted);
    void deviceNotFoundDelivered(const QString &deviceId);
    /// The saved controller \a deviceId is being deleted: no attempt of the
    /// flow may bring it back, and it is no longer the one used last.
    void forgetDevice(const QString &deviceId);

signals:
    void showPinDialogChanged();
    void showChangePinAfterMasterChanged();
    void pendingConnectScannedChanged();
    void pendingSavePinChanged();
    void pendingPinValueChanged();
    void loginRefusalChanged();
    void notFoundDeviceIdChanged();
    void pinSaveNoticeChanged();
    void pinChangeNoticeChanged();
    /// The keyring's answer to the active controller's PIN write.
    void pinChangeStored(bool ok);

private:
    enum class LoginRefusal { none, pin, masterPassword };
    void setLoginRefusal(LoginRefusal refusal);
    void setPendingConnectScanned(const std::optional<ScannedDevice> &scanned);
    void setPendingPin(const std::optional<QString> &pin);
    void setNotFoundDeviceId(const QString &deviceId);
    std::optional<SavedDevice> storedDevice(const QString &deviceId) const;

    BleManager &m_link;
    DeviceStore &m_store;
    KeyValueStore &m_keyValues;
    ActiveController m_active;
    QString m_factoryPinHint;

    bool m_showPinDialog = false;
    bool m_showChangePinAfterMaster = false;
    std::optional<ScannedDevice> m_pendingConnectScanned;
    bool m_pendingSavePin = false;
    std::optional<QString> m_pendingPinValue;
    LoginRefusal m_loginRefusal = LoginRefusal::none;
    QString m_notFoundDeviceId;
    // A saved controller to connect once its remembered PIN has been read.
    std::optional<QString> m_connectWhenPinsRead;
    // The new-PIN sheet after a master login closes once the keyring has the PIN.
    bool m_closeAfterMasterWhenStored = false;
};
