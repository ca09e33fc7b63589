#pragma once

#include "model/Records.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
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
    static inline const QString kHoldLinePrefix = QStringLiteral("AUTOMATA NYOMÁSTARTÁS AKTÍV  •  ");
    static constexpr qreal kDimmedPanelOpacity = 0.42;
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

    /// Lamp colour: grey while not authenticated, green when energised.
    Q_INVOKABLE static QColor relayColor(bool active, bool enabled);
    /// \a color with its opacity multiplied by \a opacity.
    Q_INVOKABLE static QColor withOpacity(const QColor &color, qreal opacity);
    /// Drive arrow colour: \a color at \a opacity, or the disabled grey.
    Q_INVOKABLE static QColor arrowColor(const QColor &color, qreal opacity, bool enabled);
    /// Label of a both-axle button.
    Q_INVOKABLE static QColor comboLabelColor(const QColor &color, bool enabled, bool pressed);
    Q_INVOKABLE static qreal panelOpacity(bool authenticated);

    /// The photo file as a URL; empty for no path.
    Q_INVOKABLE static QUrl photoUrl(const QString &absolutePath);
    /// Darkening gradient opacities, top to bottom.
    Q_INVOKABLE static QList<qreal> darkening(bool photoShown);
};
