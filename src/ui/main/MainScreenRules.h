#pragma once

#include "model/Records.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

/// The small rules of the main screen and its widgets, out of the QML.
class MainScreenRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    /// The car-name field's maximum length.
    Q_PROPERTY(int maxCarNameLength READ maxCarNameLength CONSTANT)

public:
    /// The smallest text the screen is designed with (card captions, lamp
    /// labels); a long name never shrinks below it.
    static constexpr qreal kSmallestPixelSize = 8;

    using QObject::QObject;

    static int maxCarNameLength() { return SavedDevice::kMaxCarNameLength; }

    /// Element \a index of \a values, 0 when the list is shorter.
    Q_INVOKABLE static float pressureAt(const QList<float> &values, int index);
    /// Element \a index of \a relays, false when the list is shorter. Any
    /// list QML holds in a var (a JS array or the view model's list).
    Q_INVOKABLE static bool relayAt(const QVariant &relays, int index);
    /// The hold line under the pressure cards.
    Q_INVOKABLE static QString holdLine(const QString &presetName);
    /// The car name as shown (upper case); it is stored as typed.
    Q_INVOKABLE static QString displayCarName(const QString &carName);
    /// The scale that fits a text \a naturalWidth wide, set at \a pixelSize,
    /// into \a availableWidth: 1 when it fits, else smaller, but never below
    /// kSmallestPixelSize (what still does not fit is elided).
    Q_INVOKABLE static qreal fitScale(qreal naturalWidth, qreal availableWidth, qreal pixelSize);


};
