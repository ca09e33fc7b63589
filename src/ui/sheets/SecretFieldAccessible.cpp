#include "SecretFieldAccessible.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// QQuickTextInput::EchoMode::Normal; every other mode hides the text.
constexpr int kNormalEcho = 0;

bool isMaskedTextInput(QObject *object)
{
    const QVariant echo = object->property("echoMode");
    return echo.isValid() && echo.toInt() != kNormalEcho;
}

} // namespace

// Qt Quick asks for an input's accessible while it is being made, before its
// echo mode is set, and keeps what it got. When the echo mode changes, the
// kept accessible is dropped, so the next question gets the right one.
class EchoModeWatch : public QObject
{
    Q_OBJECT
public:
    static void watch(QObject *input)
    {
        if (input->findChild<EchoModeWatch *>(QString(), Qt::FindDirectChildrenOnly))
            return;
        auto *watch = new EchoModeWatch(input);
        const QMetaObject *meta = input->metaObject();
        const QMetaMethod changed = meta->property(meta->indexOfProperty("echoMode")).notifySignal();
        QObject::connect(input, changed, watch,
                         watch->metaObject()->method(watch->metaObject()->indexOfSlot("dropAccessible()")));
    }

private slots:
    void dropAccessible()
    {
        if (QAccessibleInterface *kept = QAccessible::queryAccessibleInterface(parent())) {
            const bool masked = isMaskedTextInput(parent());
            const bool ours = dynamic_cast<SecretFieldAccessible *>(kept) != nullptr;
            if (masked != ours)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
        }
    }

private:
    using QObject::QObject;
};

SecretFieldAccessible::SecretFieldAccessible(QQuickItem *item) : QAccessibleObject(item), m_item(item) {}

QAccessibleInterface *SecretFieldAccessible::create(const QString &className, QObject *object)
{
    Q_UNUSED(className)
    if (!object || !object->inherits("QQuickTextInput"))
        return nullptr;
    EchoModeWatch::watch(object);
    if (!isMaskedTextInput(object))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    // An input with no Accessible attached is not on the bus at all, as Qt has it.
    if (!item || !attachedOf(item))
        return nullptr;
    return new SecretFieldAccessible(item);
}

void SecretFieldAccessible::install()
{
    // Qt asks the last installed factory first, and Qt Quick installs its own
    // with the first window: ours goes (back) to the end of the list.
    QAccessible::removeFactory(&SecretFieldAccessible::create);
    QAccessible::installFactory(&SecretFieldAccessible::create);
}

QObject *SecretFieldAccessible::attachedOf(const QObject *item)
{
    // The Accessible attached object is a child of its item; its class is
    // private, its properties (name, description) are not.
    const auto &children = item->children();
    for (QObject *child : children) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    }
    return nullptr;
}

QString SecretFieldAccessible::plainText() const
{
    return m_item ? m_item->property("text").toString() : QString();
}

QString SecretFieldAccessible::maskedText() const
{
    const int echo = m_item ? m_item->property("echoMode").toInt() : kNormalEcho;
    // NoEcho shows nothing, so it tells nothing; the others show one mark a character.
    constexpr int kNoEcho = 1;
    if (echo == kNoEcho)
        return {};
    return QString(plainText().size(), kMask);
}

QRect SecretFieldAccessible::toScreen(const QRectF &itemRect) const
{
    if (!m_item || !m_item->window())
        return {};
    const QRectF scene = m_item->mapRectToScene(itemRect);
    const QPoint topLeft = m_item->window()->mapToGlobal(scene.topLeft().toPoint());
    return QRect(topLeft, scene.size().toSize());
}

QAccessibleInterface *SecretFieldAccessible::parent() const
{
    if (!m_item)
        return nullptr;
    QQuickWindow *window = m_item->window();
    QQuickItem *content = window ? window->contentItem() : nullptr;
    // The nearest ancestor on the bus, as Qt Quick finds it: an item without
    // an accessible has none, and the window's root stands for the window.
    for (QQuickItem *up = m_item->parentItem(); up; up = up->parentItem()) {
        if (up == content)
            return QAccessible::queryAccessibleInterface(window);
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(up))
            return iface;
    }
    return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

QAccessibleInterface *SecretFieldAccessible::child(int) const
{
    return nullptr;
}

int SecretFieldAccessible::childCount() const
{
    return 0;
}

int SecretFieldAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QAccessibleInterface *SecretFieldAccessible::childAt(int, int) const
{
    return nullptr;
}

QWindow *SecretFieldAccessible::window() const
{
    return m_item ? m_item->window() : nullptr;
}

QString SecretFieldAccessible::text(QAccessible::Text t) const
{
    const QObject *accessible = m_item ? attachedOf(m_item) : nullptr;
    switch (t) {
    case QAccessible::Name: {
        // Qt 6.4's Accessible.name reads empty on a masked input; the field's
        // label is what it was set from.
        const QString name = accessible ? accessible->property("name").toString() : QString();
        return name.isEmpty() && m_item ? m_item->property("label").toString() : name;
    }
    case QAccessible::Description:
        return accessible ? accessible->property("description").toString() : QString();
    case QAccessible::Value:
        return maskedText();
    default:
        return {};
    }
}

QRect SecretFieldAccessible::rect() const
{
    return m_item ? toScreen(m_item->boundingRect()) : QRect();
}

QAccessible::Role SecretFieldAccessible::role() const
{
    return QAccessible::EditableText;
}

QAccessible::State SecretFieldAccessible::state() const
{
    QAccessible::State s;
    if (!m_item) {
        s.invalid = true;
        return s;
    }
    s.passwordEdit = true;
    s.focusable = true;
    s.focused = m_item->hasActiveFocus();
    s.readOnly = m_item->property("readOnly").toBool();
    s.editable = !s.readOnly;
    s.disabled = !m_item->isEnabled();
    s.invisible = !m_item->isVisible() || m_item->opacity() <= 0.0;
    return s;
}

void *SecretFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface *>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface *>(this);
    case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface *>(this);
    default:
        return nullptr;
    }
}

void SecretFieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex != 0 || !m_item)
        return;
    *startOffset = m_item->property("selectionStart").toInt();
    *endOffset = m_item->property("selectionEnd").toInt();
}

int SecretFieldAccessible::selectionCount() const
{
    if (!m_item)
        return 0;
    return m_item->property("selectionStart").toInt() != m_item->property("selectionEnd").toInt() ? 1 : 0;
}

void SecretFieldAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void SecretFieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0 && m_item)
        QMetaObject::invokeMethod(m_item, "deselect");
}

void SecretFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0 && m_item)
        QMetaObject::invokeMethod(m_item, "select", Q_ARG(int, startOffset), Q_ARG(int, endOffset));
}

int SecretFieldAccessible::cursorPosition() const
{
    return m_item ? m_item->property("cursorPosition").toInt() : 0;
}

void SecretFieldAccessible::setCursorPosition(int position)
{
    if (m_item)
        m_item->setProperty("cursorPosition", position);
}

QString SecretFieldAccessible::text(int startOffset, int endOffset) const
{
    const QString masked = maskedText();
    startOffset = qBound(0, startOffset, int(masked.size()));
    endOffset = endOffset < 0 ? int(masked.size()) : qBound(startOffset, endOffset, int(masked.size()));
    return masked.mid(startOffset, endOffset - startOffset);
}

int SecretFieldAccessible::characterCount() const
{
    return int(maskedText().size());
}

QRect SecretFieldAccessible::characterRect(int offset) const
{
    if (!m_item)
        return {};
    QRectF at;
    QMetaObject::invokeMethod(m_item, "positionToRectangle", Q_RETURN_ARG(QRectF, at), Q_ARG(int, offset));
    return toScreen(at);
}

int SecretFieldAccessible::offsetAtPoint(const QPoint &point) const
{
    // The field is short: the character whose box, up to the next one's, holds the point.
    const int count = characterCount();
    for (int i = 0; i < count; ++i) {
        const int left = characterRect(i).left();
        const int right = characterRect(i + 1).left();
        if (point.x() >= left && point.x() < right)
            return i;
    }
    return -1;
}

void SecretFieldAccessible::scrollToSubstring(int, int) {}

QString SecretFieldAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

void SecretFieldAccessible::deleteText(int startOffset, int endOffset)
{
    if (m_item)
        QMetaObject::invokeMethod(m_item, "remove", Q_ARG(int, startOffset), Q_ARG(int, endOffset));
}

void SecretFieldAccessible::insertText(int offset, const QString &text)
{
    if (m_item)
        QMetaObject::invokeMethod(m_item, "insert", Q_ARG(int, offset), Q_ARG(QString, text));
}

void SecretFieldAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    deleteText(startOffset, endOffset);
    insertText(startOffset, text);
}

QStringList SecretFieldAccessible::actionNames() const
{
    return {setFocusAction()};
}

void SecretFieldAccessible::doAction(const QString &actionName)
{
    if (actionName == setFocusAction() && m_item)
        m_item->forceActiveFocus(Qt::OtherFocusReason);
}

QStringList SecretFieldAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}

#include "SecretFieldAccessible.moc"
