#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The rule of every PIN field: only numeric characters, at most four.
class DigitFilter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qsizetype kPinLength = 4;

    using QObject::QObject;

    /// The numeric characters of \a text (Unicode numeric property, not only
    /// ASCII digits), in their order, cut to the first kPinLength.
    Q_INVOKABLE static QString filter(const QString &text);
    /// Whether \a pin holds exactly kPinLength characters (code points).
    Q_INVOKABLE static bool isComplete(const QString &pin);
};
