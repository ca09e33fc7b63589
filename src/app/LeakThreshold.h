#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class KeyValueStore;

/// The loss rate, psi per hour, from which the overnight check and the
/// leak-down test speak of a leak: a setting of the app, stepped in the log
/// section. Both checks follow a change at once.
class LeakThreshold : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LeakThreshold is made by the view model")

    Q_PROPERTY(double psiPerHour READ psiPerHour NOTIFY changed)
    /// "1.0 psi/óra"
    Q_PROPERTY(QString text READ text NOTIFY changed)
    /// The text of the widest value, for a field that does not jump.
    Q_PROPERTY(QString widestText READ widestText CONSTANT)
    Q_PROPERTY(bool canRaise READ canRaise NOTIFY changed)
    Q_PROPERTY(bool canLower READ canLower NOTIFY changed)
    /// Why the value shown is not kept for the next start; empty when it is.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)

public:
    static inline const QString kKey = QStringLiteral("zarvek_airride_leak_threshold_psi_per_hour");
    /// Below this a cold night or a 5-minute test's noise would read as a
    /// leak; above it the car sags 80 psi overnight, plain to see.
    static constexpr double kMinPsiPerHour = 0.2;
    static constexpr double kMaxPsiPerHour = 10;
    /// Tenths up to kFineUpTo, where a tight system and a slow leak part;
    /// halves above, where a tenth is within any test's margin.
    static constexpr double kFineStep = 0.1;
    static constexpr double kCoarseStep = 0.5;
    static constexpr double kFineUpTo = 2;

    /// Reads the stored value; one missing, unreadable or out of the limits
    /// gives the default or the nearest limit.
    explicit LeakThreshold(KeyValueStore &keyValues, QObject *parent = nullptr);

    double psiPerHour() const { return m_psiPerHour; }
    QString text() const;
    QString widestText() const;
    bool canRaise() const;
    bool canLower() const;
    QString notice() const { return m_notice; }

    /// One step up or down, stored at once.
    Q_INVOKABLE void raise();
    Q_INVOKABLE void lower();

    /// The step from \a psiPerHour up or down, within the limits.
    static double stepAbove(double psiPerHour);
    static double stepBelow(double psiPerHour);

signals:
    void changed();

private:
    void set(double psiPerHour);

    KeyValueStore &m_keyValues;
    double m_psiPerHour;
    QString m_notice;
};
