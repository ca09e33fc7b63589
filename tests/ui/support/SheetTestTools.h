#pragma once

#include <QObject>
#include <QString>

/// What the sheet tests need beside the shared TestRig (QML: SheetTestTools).
class SheetTestTools : public QObject
{
    Q_OBJECT
    /// The simulated controllers' master password.
    Q_PROPERTY(QString masterPassword READ masterPassword CONSTANT)
    /// The longest names the fields accept.
    Q_PROPERTY(int maxCarNameLength READ maxCarNameLength CONSTANT)
    Q_PROPERTY(int maxPresetNameLength READ maxPresetNameLength CONSTANT)

public:
    using QObject::QObject;

    static void registerQmlType();

    QString masterPassword() const;
    int maxCarNameLength() const;
    int maxPresetNameLength() const;
    /// Puts \a text on the system clipboard, for paste tests.
    Q_INVOKABLE void setClipboardText(const QString &text);
    /// Where a screenshot named \a fileName goes (the folder is created).
    Q_INVOKABLE QString screenshotPath(const QString &fileName) const;
};
