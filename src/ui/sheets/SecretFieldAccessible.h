#pragma once

#include <QAccessibleObject>
#include <QPointer>

class QQuickItem;

// What the accessibility bus sees of a masked text input (a PIN or password
// field). Qt 6.4's own accessible for such an input drops its name and hands
// its text out in the clear; this one names the field (its Accessible.name, or
// its `label` property where Qt hides that name), marks it a password, and gives one bullet per typed character, never the
// characters themselves. Normal text inputs are left to Qt.
class SecretFieldAccessible final : public QAccessibleObject,
                                    public QAccessibleTextInterface,
                                    public QAccessibleEditableTextInterface,
                                    public QAccessibleActionInterface
{
public:
    static constexpr QChar kMask = QChar(0x2022);

    explicit SecretFieldAccessible(QQuickItem *item);

    // The factory for QAccessible::installFactory: ours for a masked text
    // input, nothing (Qt's own) for any other object.
    static QAccessibleInterface *create(const QString &className, QObject *object);
    // Installs the factory once; call after the first window is made, so it
    // is asked before Qt Quick's own.
    static void install();

    // QAccessibleInterface
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QWindow *window() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    // Words and lines come from QAccessibleTextInterface over the masked text.
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QString plainText() const;
    QString maskedText() const;
    static QObject *attachedOf(const QObject *item);
    QRect toScreen(const QRectF &sceneRect) const;

    QPointer<QQuickItem> m_item;
};
