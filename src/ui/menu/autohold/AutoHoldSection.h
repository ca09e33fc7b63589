#pragma once

#include "PresetListModel.h"
#include "app/MainViewModel.h"
#include "ui/theme/AppTheme.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// The auto-hold section's view of the view model: whether the switches
/// work, the status box (live pressures, hold targets, status line), the
/// preset cards' rows and the section's hold actions.
class AutoHoldSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MainViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(PresetListModel *presetModel READ presetModel CONSTANT)

    // Derived from the view model; all notify through stateChanged.
    /// Logged in to the active controller: the preset switches work.
    Q_PROPERTY(bool canUse READ canUse NOTIFY stateChanged)
    /// The controller reports a running hold: the turn-off button shows.
    Q_PROPERTY(bool holdActive READ holdActive NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(AppTheme::Tone statusTone READ statusTone NOTIFY stateChanged)
    Q_PROPERTY(AppTheme::Tone holdTone READ holdTone NOTIFY stateChanged)
    /// Front, common and rear reading.
    Q_PROPERTY(QStringList liveValueTexts READ liveValueTexts NOTIFY stateChanged)
    Q_PROPERTY(AppTheme::Tone liveValueTone READ liveValueTone NOTIFY stateChanged)
    /// Unit line and its tone under each reading.
    Q_PROPERTY(QStringList unitTexts READ unitTexts NOTIFY stateChanged)
    Q_PROPERTY(QVariantList unitTones READ unitTones NOTIFY stateChanged)

public:
    static constexpr int kLiveColumns = 3;

    explicit AutoHoldSection(QObject *parent = nullptr);

    MainViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(MainViewModel *viewModel);
    PresetListModel *presetModel() const { return m_presetModel; }

    bool canUse() const { return m_canUse; }
    bool holdActive() const { return m_holdActive; }
    QString statusText() const { return m_statusText; }
    AppTheme::Tone statusTone() const { return m_statusTone; }
    AppTheme::Tone holdTone() const { return m_holdTone; }
    QStringList liveValueTexts() const { return m_liveValueTexts; }
    AppTheme::Tone liveValueTone() const { return m_liveValueTone; }
    QStringList unitTexts() const { return m_unitTexts; }
    QVariantList unitTones() const { return m_unitTones; }

    /// A card's save: stores \a preset in slot \a index of the active controller.
    Q_INVOKABLE void savePreset(int index, const PressurePreset &preset);
    /// A card's switch: holds the stored targets of slot \a index, or turns the hold off.
    Q_INVOKABLE void setPresetHold(int index, bool on);
    /// "NYOMÁSTARTÁS KIKAPCSOLÁSA".
    Q_INVOKABLE void turnHoldOff();

signals:
    void viewModelChanged();
    void stateChanged();

private:
    void refresh();

    QPointer<MainViewModel> m_viewModel;
    PresetListModel *m_presetModel = nullptr;
    QList<QMetaObject::Connection> m_connections;

    bool m_canUse = false;
    bool m_holdActive = false;
    QString m_statusText;
    AppTheme::Tone m_statusTone = AppTheme::Tone::Idle;
    AppTheme::Tone m_holdTone = AppTheme::Tone::Idle;
    QStringList m_liveValueTexts;
    AppTheme::Tone m_liveValueTone = AppTheme::Tone::Disabled;
    QStringList m_unitTexts;
    QVariantList m_unitTones;
};
