#pragma once

#include "MenuSection.h"
#include "model/Records.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class MainViewModel;
Q_MOC_INCLUDE("app/MainViewModel.h")

/// The device menu's own state: the selected section and the three modal
/// interactions its sections start (the delete alert, the change-PIN sheet
/// and the pairing sheet), each shown while its member is set. Dropped with
/// the menu, so each visit starts afresh.
class DeviceMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MainViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    /// The selected section; its value is its tab's index.
    Q_PROPERTY(MenuSections::Section currentSection READ section WRITE setCurrentSection NOTIFY currentSectionChanged)
    Q_PROPERTY(QStringList sectionTitles READ sectionTitles CONSTANT)
    /// Where the selected section's view is loaded from.
    Q_PROPERTY(QString sectionViewUrl READ sectionViewUrl NOTIFY currentSectionChanged)
    /// Whether the selected section's view takes the view model, the photo picker.
    Q_PROPERTY(bool sectionTakesViewModel READ sectionTakesViewModel NOTIFY currentSectionChanged)
    Q_PROPERTY(bool sectionTakesPhotoPicker READ sectionTakesPhotoPicker NOTIFY currentSectionChanged)
    Q_PROPERTY(bool sectionTakesSaveFileChooser READ sectionTakesSaveFileChooser NOTIFY currentSectionChanged)

    /// The SavedDevice the delete alert asks about, or undefined.
    Q_PROPERTY(QVariant deviceToDelete READ deviceToDelete NOTIFY deviceToDeleteChanged)
    Q_PROPERTY(bool hasDeviceToDelete READ hasDeviceToDelete NOTIFY deviceToDeleteChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY deviceToDeleteChanged)
    /// The SavedDevice the change-PIN sheet is open for, or undefined.
    Q_PROPERTY(QVariant deviceForPinChange READ deviceForPinChange NOTIFY deviceForPinChangeChanged)
    /// The ScannedDevice the pairing sheet is open for, or undefined.
    Q_PROPERTY(QVariant scannedToConnect READ scannedToConnect NOTIFY scannedToConnectChanged)
    Q_PROPERTY(QString connectPinInput READ connectPinInput WRITE setConnectPinInput NOTIFY connectPinInputChanged)
    Q_PROPERTY(bool connectSavePin READ connectSavePin WRITE setConnectSavePin NOTIFY connectSavePinChanged)

public:
    explicit DeviceMenu(QObject *parent = nullptr);

    MainViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(MainViewModel *viewModel);
    MenuSection section() const { return m_section; }
    /// A value that names no section keeps the one shown.
    void setCurrentSection(MenuSection section);
    QStringList sectionTitles() const;
    QString sectionViewUrl() const { return MenuSections::viewUrl(m_section); }
    bool sectionTakesViewModel() const { return m_section != MenuSection::info; }
    bool sectionTakesPhotoPicker() const { return m_section == MenuSection::appearance; }
    bool sectionTakesSaveFileChooser() const { return m_section == MenuSection::log; }

    QVariant deviceToDelete() const;
    bool hasDeviceToDelete() const { return m_deviceToDelete.has_value(); }
    QString deleteMessage() const;
    QVariant deviceForPinChange() const;
    QVariant scannedToConnect() const;
    QString connectPinInput() const { return m_connectPinInput; }
    void setConnectPinInput(const QString &pin);
    bool connectSavePin() const { return m_connectSavePin; }
    void setConnectSavePin(bool save);

    /// The delete alert's message for a controller of this name, quoted as is.
    static QString deleteMessageFor(const QString &name);

    /// The header's magnifier: starts a scan and shows the scan section.
    Q_INVOKABLE void scanShortcut();

    /// A saved controller's delete button: opens the alert for it.
    Q_INVOKABLE void requestDelete(const QString &deviceId);
    /// "TÖRLÉS": deletes the controller the alert was opened for.
    Q_INVOKABLE void confirmDelete();
    /// "MÉGSE", or the alert closed any other way.
    Q_INVOKABLE void cancelDelete();

    /// A saved controller's PIN button: opens the change-PIN sheet for it.
    Q_INVOKABLE void requestPinChange(const QString &deviceId);
    Q_INVOKABLE void clearPinChange();

    /// A scanned controller chosen: the pairing sheet opens with an empty PIN
    /// and the save switch on.
    Q_INVOKABLE void selectScanned(const QString &deviceId);
    /// The pairing sheet's connect button.
    Q_INVOKABLE void connectScanned();
    /// The pairing sheet cancelled or dragged away; the typed PIN stays.
    Q_INVOKABLE void cancelScanned();

signals:
    void viewModelChanged();
    void currentSectionChanged();
    void deviceToDeleteChanged();
    void deviceForPinChangeChanged();
    void scannedToConnectChanged();
    void connectPinInputChanged();
    void connectSavePinChanged();

private:
    void setDeviceToDelete(std::optional<SavedDevice> device);
    void setDeviceForPinChange(std::optional<SavedDevice> device);
    void setScannedToConnect(std::optional<ScannedDevice> device);

    QPointer<MainViewModel> m_viewModel;
    MenuSection m_section = MenuSection::devices;
    std::optional<SavedDevice> m_deviceToDelete;
    std::optional<SavedDevice> m_deviceForPinChange;
    std::optional<ScannedDevice> m_scannedToConnect;
    QString m_connectPinInput;
    bool m_connectSavePin = true;
};
