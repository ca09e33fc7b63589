#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// Where the sheets a screen loads on first use live, so a screen of another
/// module names them without knowing this module's folder.
class SheetAddresses : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QUrl pinSheet READ pinSheet CONSTANT)
    Q_PROPERTY(QUrl changePinAfterMasterSheet READ changePinAfterMasterSheet CONSTANT)

public:
    using QObject::QObject;

    static QUrl pinSheet();
    static QUrl changePinAfterMasterSheet();
};
