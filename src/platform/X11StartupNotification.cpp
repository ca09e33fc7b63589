/*
 * Ends a launcher's start-up sequence by broadcasting a text to the X11 root window as a chain of
 * client messages. complete() borrows the connection of the running QGuiApplication, has the
 * server resolve the two message types, takes the text from removeMessage() and cuts it into
 * chunks. Nothing is kept between calls.
 */
#include "X11StartupNotification.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <xcb/xcb.h>

namespace X11StartupNotification {

namespace {

// Bytes of text a client message carries.
constexpr int kChunk = 20;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE here means that
    // the request failed. The reply belongs to the caller and is waited for.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

} // namespace

QByteArray removeMessage(const QByteArray &startupId)
{
    QByteArray value = startupId;
    if (value.contains(' ') || value.contains('"') || value.contains('\\')) {
        // Backslashes go first; otherwise the ones added before quotes would be doubled too. The
        // id a"b becomes "a\"b".
        value.replace('\\', "\\\\").replace('"', "\\\"");
        value = '"' + value + '"';
    }
    return "remove: ID=" + value;
}

bool complete(const QByteArray &startupId)
{
    if (startupId.isEmpty())
        return false;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    if (!screen || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return false;

    // The text with its terminating zero, in messages of 20 bytes.
    const QByteArray message = removeMessage(startupId);
    // An id of 12 characters makes 11 + 12 + 1 = 24 bytes: one message of 20, then one of 4.
    const int length = int(message.size()) + 1;
    for (int sent = 0; sent < length; sent += kChunk) {
        // Zeroed anew for each chunk, so the unused tail of a short last message holds zeros.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = screen->root;
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + sent, size_t(std::min(kChunk, length - sent)));
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
    }
    // xcb only queues the events; without the flush they could stay in its buffer.
    xcb_flush(connection);
    return true;
}

} // namespace X11StartupNotification
