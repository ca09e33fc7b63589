#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

/// What the app tells about itself: its version (from the build) and the
/// footer's line made of the product, the design credit and the version.
class AppInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString infoBarText READ infoBarText CONSTANT)

public:
    explicit AppInfo(QObject *parent = nullptr) : QObject(parent) {}

    /// "3.8": the project's version.
    static QString version();
    /// "ZARVEK AIR RIDE • Design: Zarvek Studio • v3.8".
    static QString infoBarText();
};
