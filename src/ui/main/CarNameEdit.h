#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class MainViewModel;
Q_MOC_INCLUDE("app/MainViewModel.h")

/// The car name under the drive controls and its edit: the name shown, the
/// text being typed and what Escape brings back. The name follows the active
/// controller's record; without one an edit is shown but not stored.
class CarNameEdit : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MainViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    /// The text in the field while editing, else the name shown.
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    /// The name as shown (upper case); it is stored as typed.
    Q_PROPERTY(QString displayName READ displayName NOTIFY inputChanged)
    /// The field's maximum length: what the record keeps.
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)

public:
    explicit CarNameEdit(QObject *parent = nullptr);

    MainViewModel *viewModel() const;
    void setViewModel(MainViewModel *viewModel);
    bool editing() const { return m_editing; }
    QString input() const { return m_input; }
    void setInput(const QString &input);
    QString displayName() const { return m_input.toUpper(); }
    static int maxLength();

    /// A tap on the name: the field opens with the name shown.
    Q_INVOKABLE void startEdit();
    /// Escape: the field closes and the name shown before comes back.
    Q_INVOKABLE void cancelEdit();
    /// The save button: the field closes and the active controller's record
    /// takes the typed name.
    Q_INVOKABLE void save();

signals:
    void viewModelChanged();
    void editingChanged();
    void inputChanged();

private:
    void setEditing(bool editing);
    void onActiveDeviceChanged();

    QPointer<MainViewModel> m_viewModel;
    bool m_editing = false;
    QString m_input;
    // The name shown when the edit began, or the record's name when it
    // changed meanwhile.
    QString m_beforeEdit;
};
