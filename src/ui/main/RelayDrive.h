#pragma once

#include "link/BleManager.h"
#include "ui/main/PressHoldTracker.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

/// Sends a drive control's relay commands: its ON when its touch area is
/// pressed and its OFF when it is released, written at once
/// (not queued). Connected in C++ to the area itself, so the OFF also goes
/// out when the screen is being torn down and its QML handlers no longer
/// run; if this object goes first while the relay is on, it sends the OFF
/// itself. Exactly one OFF follows every ON. It hands the link's clock to
/// the area, which times the accessible one-shot press on it.
class RelayDrive : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(PressHoldTracker *tracker READ tracker WRITE setTracker NOTIFY trackerChanged)
    Q_PROPERTY(BleManager *link READ link WRITE setLink NOTIFY linkChanged)
    Q_PROPERTY(Drive::Control control READ control WRITE setControl NOTIFY controlChanged)

public:
    explicit RelayDrive(QObject *parent = nullptr);
    ~RelayDrive() override;

    PressHoldTracker *tracker() const { return m_tracker; }
    void setTracker(PressHoldTracker *tracker);
    BleManager *link() const { return m_link; }
    void setLink(BleManager *link);
    DriveControl control() const { return m_control; }
    void setControl(DriveControl control);

signals:
    void trackerChanged();
    void linkChanged();
    void controlChanged();

private:
    void switchOn();
    void switchOff();
    void lendClock();

    QPointer<PressHoldTracker> m_tracker;
    QPointer<BleManager> m_link;
    DriveControl m_control = DriveControl::frontUp;
    // Nothing is sent before a control is named.
    bool m_hasControl = false;
    // The control and link the last ON went to, until its OFF.
    DriveControl m_onControl = DriveControl::frontUp;
    QPointer<BleManager> m_onLink;
    bool m_on = false;
    QMetaObject::Connection m_pressConnection;
    QMetaObject::Connection m_releaseConnection;
    QMetaObject::Connection m_destroyedConnection;
};
