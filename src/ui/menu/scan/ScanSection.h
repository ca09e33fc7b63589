#pragma once

#include "ScanResultsModel.h"
#include "app/MainViewModel.h"
#include "link/BleConnectionState.h"
#include "ui/theme/AppTheme.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// What the scan section shows, from the view model's link state and scan
/// results: the scan button's look, the status text and the found
/// controllers. It keeps nothing of its own beyond that mirror.
class ScanSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MainViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    /// The scanning look: a manual scan runs, or the link searches.
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY scanningChanged)
    /// Also changes with radioOn (scanningChanged is emitted then too).
    Q_PROPERTY(QString statusText READ statusText NOTIFY scanningChanged)
    /// The status text stands in for the list while nothing is found.
    Q_PROPERTY(bool statusVisible READ statusVisible NOTIFY statusVisibleChanged)
    /// The Bluetooth adapter is on; while off the status text says so.
    Q_PROPERTY(bool radioOn READ radioOn NOTIFY radioOnChanged)
    Q_PROPERTY(ScanResultsModel *results READ results CONSTANT)
    /// The line under the button after a controller chosen here was not
    /// found; empty otherwise.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(AppTheme::Tone noticeTone READ noticeTone CONSTANT)

public:
    // Hungarian, the source language; shown through tr().
    static constexpr const char *kIdleButtonText = QT_TR_NOOP("BLUETOOTH KERESÉS INDÍTÁSA");
    static constexpr const char *kScanningButtonText = QT_TR_NOOP("KERESÉS FOLYAMATBAN...");
    static constexpr const char *kIdleStatusText = QT_TR_NOOP("Nincs találat. Nyomd meg a keresés gombot!");
    static constexpr const char *kScanningStatusText = QT_TR_NOOP(
        "Keresés a közelben lévő Zarvek Air Ride eszközökre...");
    static constexpr const char *kRadioOffStatusText = QT_TR_NOOP(
        "A Bluetooth-adapter ki van kapcsolva. Kapcsold be, majd nyomd meg a keresés gombot!");

    /// A controller a connect searched for and did not find (Hungarian; shown through tr()).
    static constexpr const char *kNotFoundNotice = QT_TR_NOOP(
        "„%1” nem található – nincs a közelben vagy ki van kapcsolva. Keresd újra!");

    explicit ScanSection(QObject *parent = nullptr);

    /// The notice for the controller named \a notFoundName: none without a
    /// name, and none once the user follows it (a new scan runs, or the
    /// controller is listed again).
    static QString noticeFor(const QString &notFoundName, bool scanning, bool listedAgain);
    /// Not found is for the user to act on.
    static AppTheme::Tone noticeTone() { return AppTheme::Tone::Pending; }

    static bool isScanning(BleConnectionState state) { return state == BleConnectionState::scanning; }
    static QString buttonTextFor(bool scanning) { return tr(scanning ? kScanningButtonText : kIdleButtonText); }
    static QString statusTextFor(bool scanning) { return tr(scanning ? kScanningStatusText : kIdleStatusText); }

    MainViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(MainViewModel *viewModel);

    bool scanning() const { return m_scanning; }
    QString buttonText() const { return buttonTextFor(m_scanning); }
    QString statusText() const;
    bool statusVisible() const;
    ScanResultsModel *results() const { return m_results; }
    bool radioOn() const { return m_radioOn; }
    QString notice() const;

    /// The scan button: a new manual scan on the link, also while one runs.
    Q_INVOKABLE void startScan();

signals:
    void viewModelChanged();
    void scanningChanged();
    void statusVisibleChanged();
    void radioOnChanged();
    void noticeChanged();

private:
    void updateScanning();
    void updateResults();
    void updateRadio();

    QPointer<MainViewModel> m_viewModel;
    ScanResultsModel *m_results = nullptr;
    bool m_scanning = false;
    bool m_radioOn = true;
};
