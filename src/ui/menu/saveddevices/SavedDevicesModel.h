#pragma once

#include "app/MainViewModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The saved controllers as the saved-devices section lists them, in stored
/// order. Rows are kept by id: a change to the list, the active controller
/// or the link state moves, inserts, removes or updates only the rows it
/// concerns, so each card's delegate survives.
class SavedDevicesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MainViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// A line above the list, empty when there is nothing to tell.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    /// A line above the list about a controller a connect looks for or did not find.
    Q_PROPERTY(QString searchNotice READ searchNotice NOTIFY searchNoticeChanged)
    Q_PROPERTY(int searchNoticeTone READ searchNoticeTone NOTIFY searchNoticeChanged)

public:
    enum Role {
        DeviceIdRole = Qt::UserRole + 1,
        NameRole,
        CarLineRole,
        ActiveRole,
        ConnectLabelRole,
        ConnectToneRole,
        CardToneRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    MainViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(MainViewModel *viewModel);
    int count() const { return int(m_rows.size()); }
    QString notice() const;
    QString searchNotice() const;
    int searchNoticeTone() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The connect button of the card of \a deviceId: disconnects the link
    /// when that controller is the connected one, else connects to it.
    Q_INVOKABLE void toggleConnection(const QString &deviceId);

signals:
    void viewModelChanged();
    void countChanged();
    void noticeChanged();
    void searchNoticeChanged();

private:
    struct Row
    {
        QString id;
        QString name;
        QString carName;
        bool active = false;
    };

    void sync();
    QString deviceName(const QString &deviceId) const;
    std::optional<QString> activeDeviceId() const;
    Row rowFor(const SavedDevice &device) const;
    void updateRow(int index, const Row &row);

    QPointer<MainViewModel> m_viewModel;
    QList<Row> m_rows;
};
