// A later launch from an X11 launcher hands its start-up id to the running
// app, which ends the launcher's notification ("remove: ID=...") on the real
// X server, as a launcher listening on the root window sees it.

#include "AppRig.h"
#include "StrictWarnings.h"
#include "platform/InstanceGuard.h"
#include "platform/X11StartupNotification.h"
#include "shell/QmlPlugins.h"
#include "shell/ZarvekAirRideApp.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <cstring>
#include <memory>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWaitMs = 5000;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create the atom if the name is not known yet, so the order in which
    // app and launcher first use it does not matter. A failed request gives no reply and ends as
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// A launcher's side: its own connection, listening on the root window.
class Launcher
{
public:
    // xcb_connect() returns an object even when it fails, so the error is asked for separately and
    // the destructor can disconnect in either case.
    Launcher() : m_connection(xcb_connect(qgetenv("DISPLAY").constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_begin = atom(m_connection, "_NET_STARTUP_INFO_BEGIN");
        m_more = atom(m_connection, "_NET_STARTUP_INFO");
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        // Waits for the server's answer, so the root window is being listened to by the time the
        // constructor returns.
        xcb_generic_error_t *error = xcb_request_check(m_connection, cookie);
        m_ready = !error;
        std::free(error);
    }
    ~Launcher() { xcb_disconnect(m_connection); }

    bool isReady() const { return m_ready; }

    // The next whole start-up message, or empty when none comes in time.
    QByteArray nextMessage()
    {
        // A message arrives in pieces of 20 bytes. A piece with the begin atom starts it afresh,
        // the others are appended, and the first piece holding a zero byte ends it.
        QByteArray message;
        const QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            // The app's side runs in this process's event loop.
            QCoreApplication::processEvents();
            // Polls instead of waiting: a blocking wait would stop the event loop in which the app
            // has to send the message.
            xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
            if (!event) {
                QTest::qWait(10); // nothing to wait on but the X server's queue
                continue;
            }
            // The top bit only marks an event sent by another client, so it is masked off before
            // the type is compared.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
                if (client->type == m_begin)
                    message.clear();
                if (client->type == m_begin || client->type == m_more) {
                    const char *data = reinterpret_cast<const char *>(client->data.data8);
                    // A full piece has no zero byte, so the length has to be bounded at 20.
                    const size_t length = strnlen(data, 20);
                    message.append(data, qsizetype(length));
                    if (length < 20) {
                        std::free(event);
                        return message;
                    }
                }
            }
            std::free(event);
        }
        // Time ran out; a message received in part is dropped.
        return {};
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_begin = XCB_ATOM_NONE;
    xcb_atom_t m_more = XCB_ATOM_NONE;
    bool m_ready = false;
};

// The later launch's request, as the instance guard delivers it.
class LaterLaunch : public InstanceGuard
{
public:
    void ask(const QByteArray &token) { emit activationRequested(token); }
};

} // namespace

class tst_StartupNotification : public QObject
{
    Q_OBJECT

private slots:
    // The test talks to an X server, so on another platform it stops here.
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), u"xcb"_s); }
    void init() { failOnAnyWarning(); }
    void messageQuotesWhatNeedsIt_data();
    void messageQuotesWhatNeedsIt();
    void theRunningAppEndsTheLaterLaunch_data();
    void theRunningAppEndsTheLaterLaunch();
};

void tst_StartupNotification::messageQuotesWhatNeedsIt_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("plain") << QByteArray("gtk-launch-123_TIME456") << QByteArray("remove: ID=gtk-launch-123_TIME456");
    QTest::newRow("space") << QByteArray("a b") << QByteArray("remove: ID=\"a b\"");
    // The id a"b\c is put in quotes, and the quote and the backslash inside it each get a
    // backslash in front.
    QTest::newRow("quote and backslash") << QByteArray("a\"b\\c") << QByteArray("remove: ID=\"a\\\"b\\\\c\"");
}

void tst_StartupNotification::messageQuotesWhatNeedsIt()
{
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, message);
    QCOMPARE(X11StartupNotification::removeMessage(id), message);
}

void tst_StartupNotification::theRunningAppEndsTheLaterLaunch_data()
{
    QTest::addColumn<QByteArray>("id");

    // One message of 20 bytes, and one spread over several.
    QTest::newRow("short") << QByteArray("x_TIME1");
    // With "remove: ID=" in front, the 51 characters make 62 bytes, sent as pieces of 20, 20, 20
    // and 2. The short id makes 18 and fits in one piece.
    QTest::newRow("a launcher's") << QByteArray("gnome-shell-1234-host-zarvek-airride-5_TIME98765432");
}

void tst_StartupNotification::theRunningAppEndsTheLaterLaunch()
{
    QFETCH(QByteArray, id);

    AppRig rig;
    // Declared before the app, as the rig is, so that both outlive the app that is given pointers
    // to them.
    LaterLaunch later;
    AppParts parts{rig.clock(),     rig.central(), rig.keyValues(),  rig.credentials(),
                   rig.documents(), rig.images(),  rig.photoPicker()};
    parts.instanceGuard = &later;
    ZarvekAirRideApp app(parts);
    QVERIFY(app.show());
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));

    // Has to listen before ask(): the server passes an event only to clients that have already
    // asked for it.
    Launcher launcher;
    QVERIFY2(launcher.isReady(), "cannot listen on the X server's root window");
    later.ask(id);
    QCOMPARE(launcher.nextMessage(), X11StartupNotification::removeMessage(id));
    // Answering the later launch must leave the running app's window open.
    QVERIFY(app.window()->isVisible());
}

QTEST_MAIN(tst_StartupNotification)
#include "tst_StartupNotification.moc"
