#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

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
class PressHoldTracker : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isPressed READ isPressed NOTIFY isPressedChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit PressHoldTracker(QQuickItem *parent = nullptr);
    ~PressHoldTracker() override;

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    bool isPressed() const { return m_isPressed; }
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    bool contains(const QPointF &point) const override;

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
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    /// A finger went down or moved.
    void contactChanged();
    /// The finger lifted.
    void contactEnded();
    /// The press is lost without a lift: forget the finger and release.
    void abandon();
    void endPress();
    void watchWindow(QQuickWindow *window);

    bool m_isEnabled = true;
    bool m_isPressed = false;
    qreal m_cornerRadius = 0;
    std::optional<int> m_touchId;
    bool m_mouseDown = false;
    QMetaObject::Connection m_windowActive;
};
