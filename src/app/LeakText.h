#pragma once

#include "model/LeakEstimator.h"
#include "model/PressureSample.h"

#include <QCoreApplication>
#include <QString>

#include <array>
#include <optional>

/// The words of the pressure log and the leak checks.
class LeakText
{
    Q_DECLARE_TR_FUNCTIONS(LeakText)

public:
    /// The sensor's name as its card on the main screen shows it.
    static QString sensorLabel(int sensor);
    /// "6.0 ± 0.4 psi/óra"; a gain shows as a negative loss.
    static QString rate(double lossPsiPerHour, double marginPsiPerHour);
    static QString verdict(LeakVerdict verdict);
    /// "1.0 psi/óra"
    static QString perHour(double psiPerHour);
    static QString thresholdNotSaved();
    /// "Lehetséges szivárgás: ELSŐ TENGELY 3.2 psi/óra" for the sensors whose
    /// loss is surely over the threshold; empty when there is none.
    static QString overnightWarning(const std::array<std::optional<LeakRate>, PressureSample::kSensorCount> &rates);
};
