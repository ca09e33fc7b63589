#pragma once

#include "ui/theme/AppTheme.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class CalibrationChanges;
class MainViewModel;

/// The calibration section's state: whether a zero, span or reset was sent
/// since the controller last confirmed a save (kept beyond one visit, see
/// CalibrationChanges), and the save confirmation shown for a while after
/// one. The commands go through the view model; the controller's answers
/// bring the values back.
class PressureSensorSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MainViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)
    Q_PROPERTY(bool savedMsg READ savedMsg NOTIFY savedMsgChanged)
    Q_PROPERTY(int lastSavedCounter READ lastSavedCounter NOTIFY lastSavedCounterChanged)

    Q_PROPERTY(bool authenticated READ authenticated NOTIFY linkStateChanged)
    /// The cards' controls are usable: logged in and the converter answers.
    Q_PROPERTY(bool cardsEnabled READ cardsEnabled NOTIFY linkStateChanged)
    Q_PROPERTY(AppTheme::Tone moduleTone READ moduleTone NOTIFY linkStateChanged)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY linkStateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY linkStateChanged)
    Q_PROPERTY(bool showsFaultAdvice READ showsFaultAdvice NOTIFY linkStateChanged)
    Q_PROPERTY(QString faultAdvice READ faultAdvice CONSTANT)

    Q_PROPERTY(QString saveStatusText READ saveStatusText NOTIFY saveStatusChanged)
    Q_PROPERTY(AppTheme::Tone saveTone READ saveTone NOTIFY saveStatusChanged)
    Q_PROPERTY(AppTheme::Tone unsavedTone READ unsavedTone NOTIFY dirtyChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY linkStateChanged)
    /// The sensor whose zero waits for the user's yes (kNoZeroAsked: none),
    /// and the question asked.
    Q_PROPERTY(int zeroAskedSensor READ zeroAskedSensor NOTIFY zeroQuestionChanged)
    Q_PROPERTY(QString zeroQuestion READ zeroQuestion NOTIFY zeroQuestionChanged)

public:
    /// How long the save confirmation stays.
    static constexpr std::chrono::milliseconds kSavedMessageTime{3000};
    /// Above this reading a zero is asked about: the sensor is not at rest
    /// pressure, and zeroing there would shift every later reading by it.
    static constexpr float kZeroWithoutAskingPsi = 3.0f;
    static constexpr int kNoZeroAsked = -1;

    explicit PressureSensorSection(QObject *parent = nullptr);

    MainViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(MainViewModel *viewModel);

    bool dirty() const;
    bool savedMsg() const { return m_savedMsg; }
    int lastSavedCounter() const { return m_lastSavedCounter; }

    bool authenticated() const;
    bool cardsEnabled() const;
    /// The save button works while logged in, also without a converter.
    bool canSave() const { return authenticated(); }
    AppTheme::Tone moduleTone() const;
    QString statusIcon() const;
    QString statusText() const;
    bool showsFaultAdvice() const;
    QString faultAdvice() const;
    QString saveStatusText() const;
    AppTheme::Tone saveTone() const;
    AppTheme::Tone unsavedTone() const;
    int zeroAskedSensor() const { return m_zeroAskedSensor; }
    QString zeroQuestion() const;

    /// The section is shown: counts the saves so far as seen and, when logged
    /// in, asks the controller for its stored lines.
    Q_INVOKABLE void appear();
    /// NULLPONT, VÉGPONT and ALAPÉRTÉK of card \a sensor; each does nothing
    /// while the cards are disabled, the span also for an unusable reference.
    /// A zero above kZeroWithoutAskingPsi is asked about first (zeroQuestion);
    /// a zero sent stops a running hold before it, which would otherwise fill
    /// to targets read on the shifted line.
    Q_INVOKABLE void zero(int sensor);
    Q_INVOKABLE void confirmZero();
    Q_INVOKABLE void cancelZero();
    Q_INVOKABLE void span(int sensor, double referencePsi);
    Q_INVOKABLE void reset(int sensor);
    /// "MENTÉS AZ ESZKÖZBE (EEPROM)": asks the controller to store its lines;
    /// nothing while not logged in.
    Q_INVOKABLE void save();

signals:
    void viewModelChanged();
    void dirtyChanged();
    void savedMsgChanged();
    void lastSavedCounterChanged();
    void linkStateChanged();
    void saveStatusChanged();
    void zeroQuestionChanged();

private:
    bool acceptsCalibration(int sensor) const;
    void sendZero(int sensor);
    void setZeroAsked(int sensor, float psi);
    void onSaveConfirmed(int counter);
    void markDirty();
    void setSavedMsg(bool shown);
    void setLastSavedCounter(int counter);
    bool adsOk() const;

    QPointer<MainViewModel> m_viewModel;
    QPointer<CalibrationChanges> m_changes;
    bool m_savedMsg = false;
    int m_lastSavedCounter = 0;
    int m_zeroAskedSensor = kNoZeroAsked;
    float m_zeroAskedPsi = 0;
};
