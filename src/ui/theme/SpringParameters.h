#pragma once

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// The widgets' springs, mapped onto Qt's SpringAnimation (mass 1) so they
/// move as designed rather than by eye. A spring of response r seconds and
/// damping fraction z, sampled every h = 16 ms: w0 = 2 pi / r,
/// wd = w0 sqrt(1 - z^2), a = exp(-z w0 h); then damping = 1 - a^2 and
/// spring = (1 + a^2 - 2 a cos(wd h)) / h.
class SpringParameters : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The press feedback of the hold buttons: response 0.22 s, damping 0.6.
    Q_PROPERTY(qreal pressSpring READ pressSpring CONSTANT)
    Q_PROPERTY(qreal pressDamping READ pressDamping CONSTANT)
    // The relay lamps: response 0.25 s, damping 0.55.
    Q_PROPERTY(qreal lampSpring READ lampSpring CONSTANT)
    Q_PROPERTY(qreal lampDamping READ lampDamping CONSTANT)
    // The car artwork: mass 1, stiffness 180, damping 18.
    Q_PROPERTY(qreal carSpring READ carSpring CONSTANT)
    Q_PROPERTY(qreal carDamping READ carDamping CONSTANT)
    /// Ease-in-out as an Easing.BezierSpline control-point list.
    Q_PROPERTY(QVariantList easeInOut READ easeInOut CONSTANT)

public:
    static constexpr double kFrameSeconds = 0.016;
    static constexpr double kPressResponse = 0.22;
    static constexpr double kPressDampingFraction = 0.6;
    static constexpr double kLampResponse = 0.25;
    static constexpr double kLampDampingFraction = 0.55;
    static constexpr double kCarStiffness = 180;
    static constexpr double kCarDamping = 18;

    using QObject::QObject;

    struct Mapped
    {
        double spring = 0;
        double damping = 0;
    };

    /// From response (s) and damping fraction.
    static Mapped fromResponse(double response, double dampingFraction);
    /// From a mass-1 spring's stiffness and damping coefficient.
    static Mapped fromStiffness(double stiffness, double damping);

    qreal pressSpring() const { return fromResponse(kPressResponse, kPressDampingFraction).spring; }
    qreal pressDamping() const { return fromResponse(kPressResponse, kPressDampingFraction).damping; }
    qreal lampSpring() const { return fromResponse(kLampResponse, kLampDampingFraction).spring; }
    qreal lampDamping() const { return fromResponse(kLampResponse, kLampDampingFraction).damping; }
    qreal carSpring() const { return fromStiffness(kCarStiffness, kCarDamping).spring; }
    qreal carDamping() const { return fromStiffness(kCarStiffness, kCarDamping).damping; }
    QVariantList easeInOut() const { return {0.42, 0.0, 0.58, 1.0, 1.0, 1.0}; }

private:
    static Mapped fromAngular(double omega0, double dampingFraction);
};
