#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "platform/Scheduler.h"

#include <chrono>
#include <optional>

/// The touch area of a press-and-hold button. It reports press() when a
/// finger (or the mouse) goes down while isEnabled, and exactly one
/// release() after every press(): when the finger lifts, when isEnabled
/// turns false, and also when the press is lost without a lift (the touch
/// is cancelled or its grab taken, the window or the application stops
/// being active, the area is hidden, disabled, removed from the window or
/// destroyed). A relay must never stay energised with nobody holding it.
///
/// Each area follows one finger of its own, so two areas can be held at
/// once. Moving the finger, also off the area, neither repeats nor ends
/// the press.
///
/// press() and release() come before isPressedChanged(), so a relay
/// command goes out before the look of the press is worked out.
///
/// With a cornerRadius the area takes touches only inside its rounded
/// rectangle, not in the corners outside it.
///
/// From the keyboard the area holds as a finger does: Space or Enter
/// pressed while it has the focus presses, its release releases; the
/// keyboard's auto-repeat changes nothing, and losing the focus releases.
/// nudge() is the one-shot press of the accessible action: it presses and
/// releases kNudgeTime later, never later, so an assistive tool can never
/// leave a relay on. Without a scheduler a nudge presses nothing.
///
/// Each press ends with the contact that made it (or with any loss above);
/// a second contact during a press is ignored.
class PressHoldTracker : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isPressed READ isPressed NOTIFY isPressedChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    /// How long one accessible press holds.
    static constexpr std::chrono::milliseconds kNudgeTime{500};
    /// Under X a held key's repeat can arrive as a release and a press not
    /// marked as repeats; a press of the key this soon after its release
    /// continues the hold (only with a scheduler to time it).
    static constexpr std::chrono::milliseconds kKeyRepeatGap{40};

    explicit PressHoldTracker(QQuickItem *parent = nullptr);
    ~PressHoldTracker() override;

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    bool isPressed() const { return m_isPressed; }
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    bool contains(const QPointF &point) const override;

    /// The clock a nudge's release is timed on; not owned, must outlive this.
    void setScheduler(Scheduler *scheduler);
    /// A press held for kNudgeTime: nothing while disabled or already pressed.
    Q_INVOKABLE void nudge();

signals:
    void isEnabledChanged();
    void isPressedChanged();
    void cornerRadiusChanged();
    void press();
    void release();

protected:
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    enum class Contact { none, touch, mouse, key, nudge };

    /// A finger went down or moved, a key went down, a nudge came.
    void contactChanged(Contact contact);
    /// That contact ended: the press ends if it was the one that made it.
    void contactEnded(Contact contact);
    /// The press is lost without a lift: forget the finger and release.
    void abandon();
    void endPress();
    void watchWindow(QQuickWindow *window);

    bool m_isEnabled = true;
    bool m_isPressed = false;
    qreal m_cornerRadius = 0;
    std::optional<int> m_touchId;
    bool m_mouseDown = false;
    std::optional<int> m_key;
    Contact m_holder = Contact::none;
    Scheduler *m_scheduler = nullptr;
    TaskHandle m_nudgeEnd;
    TaskHandle m_keyEnd;
    QMetaObject::Connection m_windowActive;
};
