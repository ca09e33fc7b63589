#pragma once

#include "ui/theme/AppTheme.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The rules of the calibration section and its sensor cards: value texts,
/// the typed reference pressure, which controls are usable and the tones of its boxes.
class PressureSensorText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// The largest reference pressure a span takes, psi.
    static constexpr float kMaxReferencePsi = 200.0f;

    // Hungarian, the source language; shown through tr().
    static constexpr const char *kModuleOk = QT_TR_NOOP("Nyomásmérő modul: OK");
    static constexpr const char *kModuleMissing = QT_TR_NOOP("Nyomásmérő modul: NEM TALÁLHATÓ");
    static constexpr const char *kModuleOffline = QT_TR_NOOP("Nyomásmérő modul: csatlakozz az eszközhöz");
    static constexpr const char *kModuleFaultAdvice = QT_TR_NOOP(
        "Belső modul meghibásodás történt! Csatlakoztasd le a vezérlőt és ellenőrizd a vezérlő alaplapján az "
        "ADS1115 modul forrasztásait.");
    static constexpr const char *kSaved = QT_TR_NOOP("✔ Kalibráció elmentve a vezérlő EEPROM-jába");
    static constexpr const char *kUnsaved = QT_TR_NOOP("Nem mentett kalibrációs változtatások!");
    static constexpr const char *kInSync = QT_TR_NOOP("Minden rendben, a kalibráció megegyezik a vezérlőben tároltal.");
    static constexpr const char *kZeroQuestion = QT_TR_NOOP("A szenzor most %1 psi-t mér. Biztosan nullázod?");
    static inline const QString kOkIcon = QStringLiteral("checkmark.circle.fill");
    static inline const QString kFaultIcon = QStringLiteral("exclamationmark.triangle.fill");

    using QObject::QObject;

    // Card values ("en_US" numbers, a decimal point whatever the locale).
    /// The reading with one decimal, negative (or NaN) as 0.0; "--.-" when not enabled.
    Q_INVOKABLE static QString pressureText(float psi, bool enabled);
    /// "1.234 V"; "-" when not enabled.
    Q_INVOKABLE static QString voltageText(float volts, bool enabled);
    /// "0.500 V", in every state.
    Q_INVOKABLE static QString zeroPointText(float zeroV);
    /// "37.50 psi/V", in every state.
    Q_INVOKABLE static QString slopeText(float psiPerV);

    /// Asked before a zero at \a psi, the reading formatted as the cards show it.
    static QString zeroQuestion(float psi);

    // The typed reference pressure.
    /// Spaces and tabs (any space separator) at both ends removed, "," read as ".", then one
    /// decimal number (sign, digits, fraction, exponent) or none.
    static std::optional<float> readReference(const QString &text);
    /// A span reference: above 0 as sent (one decimal) and at most 200 psi.
    static bool isReferenceUsable(float psi);
    /// VÉGPONT is usable: the card is enabled and the typed reference usable.
    Q_INVOKABLE static bool isSpanAllowed(bool enabled, const QString &text);
    /// The typed reference for QML; NaN when there is none.
    Q_INVOKABLE static double referencePsi(const QString &text);

    // The section's module box and save box.
    /// Offline while not logged in, else whether the converter answers.
    static AppTheme::Tone moduleTone(bool authenticated, bool adsOk);
    static QString statusIcon(bool authenticated, bool adsOk);
    static QString statusText(bool authenticated, bool adsOk);
    static bool showsFaultAdvice(bool authenticated, bool adsOk) { return authenticated && !adsOk; }
    static QString saveStatusText(bool savedMsg, bool dirty);
    /// The save line: confirmed, waiting to be saved, or in sync.
    static AppTheme::Tone saveTone(bool savedMsg, bool dirty);
    /// The save box's outline calls for a save while anything is unsaved.
    static AppTheme::Tone unsavedTone(bool dirty);
};
