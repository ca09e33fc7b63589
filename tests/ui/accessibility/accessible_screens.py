#!/usr/bin/python3
"""The app as a screen reader meets it, through the real AT-SPI bus.

Starts the accessibility bus when the session has none, starts the app on the
simulated controllers with the bridge on, and reads its accessible tree: the
main screen disconnected and logged in, the menu at each section in both
(Tab going through each screen in reading order, passing what is disabled),
the pairing sheet, the login sheet in
both its modes with its refusal line, a saved controller's change-PIN sheet
with and without the master password, and the delete alert. Every shown item
that can be focused or acted on must have a name, every dialog its title, no
two items of a screen may share a role and a name, and every text item must
say something; a control drawn greyed out is not usable on the bus, and one
drawn usable is. It pairs a controller with
the accessible actions and the keyboard, holds a drive button with Space
(one ON at the key press, one OFF at its release, whatever the key's
auto-repeat does), checks that the accessible press is a bounded nudge, and
hears the refused PIN and the lost connection announced.

Usage: accessible_screens.py APP [REPORT]   (REPORT: the per-screen table)
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import warnings

import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib, Gio  # noqa: E402

# The interface getters pyatspi's own code still uses are marked deprecated.
warnings.filterwarnings('ignore', category=DeprecationWarning)

APP = sys.argv[1]
REPORT = sys.argv[2] if len(sys.argv) > 2 else None
PIN = '4962'
# Wall-clock limits of a real app on a real bus: generous, they bound a hang.
WAIT = 15.0
# A single call to the bus or to xdotool; the whole run (about a minute on a
# loaded machine, most of it Tab walks), which stops with a message before
# ctest's own time-out.
CALL_MS = 5000
START_S = 40
TOOL_S = 10
RUN_S = 150
# The app's accessible press holds for this long (PressHoldTracker::kNudgeTime).
NUDGE_S = 0.5
# Real time: the X server's own key auto-repeat starts after its delay
# (660 ms by default), so the hold must outlast it to test it.
HOLD_S = 1.5
# Tab presses enough to go round the main screen's or a menu section's controls.
TAB_LIMIT = 40
# Items whose tops are this close (px) are on one row.
ROW_SLACK = 12
MASK = '\u2022'
UNAVAILABLE = 'Nem használható: nincs csatlakoztatott vezérlő.'
UNUSABLE = 'Nem használható'
PERIODS = ('10 PERC', '1 ÓRA', '1 NAP', '1 HÉT')
TEXT_ROLES = {'label', 'static', 'heading', 'alert'}
# The controls drawn greyed out while no controller is logged in, per screen
# (the main screen, or a menu section by its tab), usable once one is.
DRIVE = ('Első tengely fel', 'Első tengely le', 'Hátsó tengely fel', 'Hátsó tengely le',
         'Mindkét tengely fel', 'Mindkét tengely le')
NEEDS_LOGIN = {
    'main': DRIVE,
    'NYOMÁSMÉRŐ': tuple('%s: %s' % (sensor, what) for sensor in ('ELSŐ TENGELY (A0)', 'KÖZÖS (A1)')
                        for what in ('NULLPONT', 'ALAPÉRTÉK', 'ismert nyomás (psi)')),
    'AUTO NYOMÁSTARTÁS': tuple('%d. ÉRTÉK: KIKAPCSOLVA – érintsd meg a bekapcsoláshoz' % n for n in (1, 2, 3)),
    'NAPLÓ': ('EXPORTÁLÁS CSV-BE', '5 PERC', '15 PERC', '60 PERC'),
}
ACTIONABLE_ROLES = {'push button', 'page tab', 'check box', 'toggle button', 'radio button',
                    'text', 'password text', 'entry', 'switch', 'combo box', 'slider', 'spin button'}

failures = []
report = []


def fail(message):
    failures.append(message)
    print('FAIL: ' + message, flush=True)


def spin(seconds=0.05):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(what, predicate, timeout=WAIT):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        spin(0.1)
    raise AssertionError('timed out waiting for ' + what)


# ---- the bus -------------------------------------------------------------

def bus_is_up():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
                              'NameHasOwner', GLib.Variant('(s)', ('org.a11y.Bus',)), None,
                              Gio.DBusCallFlags.NONE, CALL_MS, None)
    return reply.unpack()[0]


class Bus:
    """The bus launcher as a desktop session starts it, when the session has none.

    The launcher, its bus daemon and the registry the daemon starts form one
    process group of their own that is ended as a whole, and they write to a
    file of their own: a registry left behind holding the test's output open
    would keep ctest waiting until its time-out.
    """
    def __init__(self):
        self.launcher = None
        if bus_is_up():
            return
        path = next((p for p in ('/usr/libexec/at-spi-bus-launcher', '/usr/lib/at-spi2-core/at-spi-bus-launcher')
                     if os.access(p, os.X_OK)), None)
        if path is None:
            raise AssertionError('at-spi-bus-launcher not found: install at-spi2-core')
        self.log = tempfile.TemporaryFile(mode='w+')
        self.launcher = subprocess.Popen([path, '--launch-immediately'], stdin=subprocess.DEVNULL,
                                         stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        wait_for('the accessibility bus', bus_is_up)

    def end(self):
        if self.launcher is None:
            return
        group = self.launcher.pid
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(group, sig)
            except ProcessLookupError:
                break
            end = time.time() + 5
            while time.time() < end and group_alive(group):
                self.launcher.poll()
                time.sleep(0.05)
        self.launcher.poll()
        if group_alive(group):
            fail('the accessibility bus did not end')
        self.log.seek(0)
        for line in self.log.read().splitlines():
            if 'Failed to set fd limit' not in line:
                print('bus: ' + line, flush=True)


def group_alive(group):
    try:
        os.killpg(group, 0)
        return True
    except ProcessLookupError:
        return False


# ---- the app -------------------------------------------------------------

class App:
    def __init__(self):
        self.home = tempfile.mkdtemp(prefix='airride-a11y-')
        env = dict(os.environ)
        for name in ('config', 'data', 'cache', 'runtime'):
            os.makedirs(os.path.join(self.home, name), mode=0o700)
        env.update(XDG_CONFIG_HOME=os.path.join(self.home, 'config'), XDG_DATA_HOME=os.path.join(self.home, 'data'),
                   XDG_CACHE_HOME=os.path.join(self.home, 'cache'), XDG_RUNTIME_DIR=os.path.join(self.home, 'runtime'),
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_QPA_PLATFORM='xcb', LANGUAGE='hu',
                   QT_LOGGING_RULES='airride.link.debug=true')
        self.process = subprocess.Popen([APP, '--simulator'], env=env, stderr=subprocess.PIPE, text=True)
        self.lines = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stderr:
            with self.lock:
                self.lines.append((time.monotonic(), line.rstrip('\n')))

    def commands(self, prefix):
        """(time, command) of every relay command written, as the link logs it."""
        with self.lock:
            return [(t, l.split('> ', 1)[1]) for t, l in self.lines if '> ' in l and l.split('> ', 1)[1].startswith(prefix)]

    def end(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(TOOL_S)
        # The run's own settings, data and cache go with it.
        shutil.rmtree(self.home, ignore_errors=True)


def find_app(pid):
    desktop = Atspi.get_desktop(0)
    # The desktop's list of children is cached; an app that joined while the
    # cache was filled would never be seen without asking again.
    desktop.clear_cache()
    for i in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(i)
        if child is not None and child.get_process_id() == pid:
            return child
    return None


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def actions(node):
    action = node.get_action_iface()
    if action is None:
        return []
    return [action.get_action_name(i) for i in range(action.get_n_actions())]


def shown(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE)


def items(frame):
    return [n for n in walk(frame) if n is not frame and shown(n)]


def find(frame, role, name, timeout=WAIT):
    def look():
        for node in items(frame):
            if node.get_role_name() == role and node.get_name() == name:
                return node
        return None
    return wait_for('%s "%s"' % (role, name), look, timeout)


def press(node):
    names = actions(node)
    if 'Press' not in names:
        raise AssertionError('%s "%s" has no Press action' % (node.get_role_name(), node.get_name()))
    node.get_action_iface().do_action(names.index('Press'))
    spin(0.3)


def usable(node):
    """What the bus says of a control: a screen reader offers it as usable."""
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SENSITIVE) and states.contains(Atspi.StateType.ENABLED)


def check_usable(title, frame, screen, logged_in):
    """The bus says what the screen shows: a control drawn greyed out is not
    usable on it, one drawn usable is. The table's controls are greyed out
    until a controller is logged in; one whose description says it cannot be
    used is greyed out in any state."""
    wanted = set(NEEDS_LOGIN.get(screen, ()))

    def wrong():
        found, bad = set(), []
        for node in items(frame):
            role, name = key_of(node)
            if role not in ACTIONABLE_ROLES:
                continue
            greyed = (name in wanted and not logged_in) or (node.get_description() or '').startswith(UNUSABLE)
            if name in wanted:
                found.add(name)
            if usable(node) == greyed:
                bad.append('%s "%s" is %s on the bus' % (role, name, 'usable' if greyed else 'not usable'))
        bad += ['%s is not shown' % name for name in sorted(wanted - found)]
        return bad
    # Logged in, a section's controls follow the controller's first reports.
    problems = wrong()
    end = time.time() + (3 if logged_in else 0)
    while problems and time.time() < end:
        spin(0.2)
        problems = wrong()
    for problem in problems:
        fail('%s: %s' % (title, problem))


def check_screen(title, frame, scope=None):
    """The screen's rules; one row of the report."""
    nodes = items(scope or frame)
    unnamed, mute, seen = [], [], {}
    for node in nodes:
        role, name = node.get_role_name(), (node.get_name() or '').strip()
        acts = [a for a in actions(node) if a != 'SetFocus']
        interactive = role in ACTIONABLE_ROLES or bool(acts)
        if interactive and not name:
            unnamed.append(role)
        if interactive and role in ACTIONABLE_ROLES and not acts and role not in ('text', 'password text', 'entry'):
            mute.append('%s "%s"' % (role, name))
        if role in TEXT_ROLES and role != 'alert' and not name:
            fail('%s: a %s without text' % (title, role))
        if role == 'dialog' and not name:
            fail('%s: a dialog without a name' % title)
        if name:
            key = (role, name)
            if key in seen:
                fail('%s: two items are %s "%s"' % (title, role, name))
            seen[key] = True
    for role in unnamed:
        fail('%s: a %s without a name' % (title, role))
    for what in mute:
        fail('%s: %s cannot be pressed' % (title, what))
    report.append((title, len(nodes), len(unnamed), len(mute)))
    print('%-40s items %3d  unnamed %d  not actionable %d' % (title, len(nodes), len(unnamed), len(mute)), flush=True)


def xdotool(*args):
    return subprocess.run(['xdotool'] + list(args), check=True, timeout=TOOL_S, capture_output=True, text=True).stdout


class Heard:
    """Name changes the bus reports, as a screen reader hears alerts, and every
    text a change event carries, as any program on the bus can hear it."""
    def __init__(self):
        self.names = []
        self.texts = []
        self.listener = Atspi.EventListener.new(self._event)
        self.listener.register('object:property-change:accessible-name')
        self.text_listener = Atspi.EventListener.new(self._text)
        for kind in ('object:text-changed', 'object:property-change:accessible-value',
                     'object:property-change:accessible-description'):
            self.text_listener.register(kind)

    def _event(self, event):
        try:
            if event.source.get_role_name() == 'alert':
                self.names.append(event.source.get_name())
        except GLib.Error:
            pass

    def _text(self, event):
        try:
            if event.source.get_role_name() == 'password text' and isinstance(event.any_data, str):
                self.texts.append(event.any_data)
        except GLib.Error:
            pass


def type_into(frame, field_role, text, name=None):
    field = wait_for('a ' + field_role, lambda: next((n for n in items(frame) if n.get_role_name() == field_role
                                                      and name in (None, n.get_name())), None))
    field.get_component_iface().grab_focus()
    spin(0.2)
    xdotool('type', '--delay', '30', text)
    spin(0.3)
    return field


def check_secret(title, frame, heard, typed, field=None):
    """A password field typed into: named, marked a password, and what the bus
    hands out of it (its text, value and change events) holds no typed character."""
    field = field or wait_for('a password text', lambda: next((n for n in items(frame)
                                                               if n.get_role_name() == 'password text'), None))
    if not (field.get_name() or '').strip():
        fail('%s: the password field has no name' % title)
    text_iface = field.get_text_iface()
    if text_iface is None:
        fail('%s: the password field has no text interface' % title)
        return
    text = text_iface.get_text(0, -1)
    if text != MASK * len(typed):
        fail('%s: the password field reads "%s", not %d bullets' % (title, text, len(typed)))
    value = field.get_value_iface()
    said = heard.texts + [text] + ([value.get_text()] if value is not None and hasattr(value, 'get_text') else [])
    leaked = [t for t in said if any(c in t for c in typed)]
    if leaked:
        fail('%s: the typed secret is on the bus: %s' % (title, leaked))


class Focus:
    """The items the bus reports as taking the keys, in turn."""
    def __init__(self):
        self.seen = []
        self.listener = Atspi.EventListener.new(self._event)
        self.listener.register('object:state-changed:focused')

    def _event(self, event):
        try:
            if event.detail1 == 1:
                self.seen.append(event.source)
        except GLib.Error:
            pass


def key_of(node):
    return (node.get_role_name(), node.get_name() or '')


def box(node):
    e = node.get_extents(Atspi.CoordType.WINDOW)
    return '(%d,%d %dx%d)' % (e.x, e.y, e.width, e.height)


def before_in_reading(a, b):
    """a reads before b: on a row above it, or on its row and to its left. The
    bus's sizes of Qt Quick items are not to be trusted; their corners are."""
    if abs(a.y - b.y) > ROW_SLACK:
        return a.y < b.y
    return a.x < b.x


def check_tab_order(title, frame, focus):
    """Tab goes round every focusable control shown, in reading order; a
    disabled one it leaves out."""
    # Qt marks some labels focusable as well; Tab is for the controls.
    focusable = [n for n in items(frame) if n.get_state_set().contains(Atspi.StateType.FOCUSABLE)
                 and n.get_role_name() in ACTIONABLE_ROLES]
    said = {key_of(n): n.get_description() or '' for n in focusable}
    disabled = {key_of(n) for n in focusable if not usable(n)}
    wanted = set(said) - disabled
    visited, nodes = [], []
    del focus.seen[:]
    for _ in range(TAB_LIMIT):
        xdotool('key', 'Tab')
        spin(0.12)
        if not focus.seen:
            continue
        node = focus.seen[-1]
        key = key_of(node)
        if visited and key == visited[0]:
            break
        if key in visited:
            fail('%s: Tab comes back to %s "%s" before going round' % (title, key[0], key[1]))
            break
        if key in disabled or not usable(node):
            fail('%s: Tab gives the focus to the disabled %s "%s"' % (title, *key))
        visited.append(key)
        nodes.append(node)
    else:
        fail('%s: Tab did not go round in %d presses' % (title, TAB_LIMIT))
    if os.environ.get('AIRRIDE_A11Y_TRACE'):
        print('%s: %s' % (title, ['%s "%s" %s' % (k[0], k[1], box(n)) for k, n in zip(visited, nodes)]), flush=True)
    for role, name in sorted(wanted - set(visited)):
        fail('%s: Tab never reaches %s "%s" (described "%s")' % (title, role, name, said[(role, name)]))
    if not nodes:
        return
    # One moment's positions, whatever Tab scrolled.
    boxes = [n.get_extents(Atspi.CoordType.WINDOW) for n in nodes]
    # The first in reading order: on the top row, the leftmost (a row's tops differ a little).
    start = next((i for i in range(len(boxes)) if not any(before_in_reading(b, boxes[i]) for b in boxes)),
                 min(range(len(boxes)), key=lambda i: (boxes[i].y, boxes[i].x)))
    order = list(range(start, len(boxes))) + list(range(start))
    for a, b in zip(order, order[1:]):
        if before_in_reading(boxes[b], boxes[a]):
            fail('%s: Tab goes from %s "%s" back to %s "%s"' % (title, *visited[a], *visited[b]))


def out_of_time(signum, frame):
    raise AssertionError('the run took longer than %d s' % RUN_S)


def main():
    # A blocking call into the bus returns after CALL_MS; the alarm ends a run
    # that waits too long in sum with a message rather than ctest's kill.
    Atspi.set_timeout(CALL_MS, CALL_MS)
    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(RUN_S)
    started = time.monotonic()
    bus = Bus()
    app = App()
    try:
        run(app)
    except (AssertionError, subprocess.SubprocessError, GLib.Error) as error:
        fail(str(error))
    finally:
        signal.alarm(0)
        app.end()
        bus.end()
    print('ran for %.1f s' % (time.monotonic() - started), flush=True)
    if REPORT:
        with open(REPORT, 'w') as out:
            out.write('| screen | items | unnamed | not actionable |\n|---|---|---|---|\n')
            for row in report:
                out.write('| %s | %d | %d | %d |\n' % row)
    if failures:
        print('%d failures' % len(failures))
        sys.exit(1)
    print('all checks passed')


def run(app):
    # A cold start on a loaded two-core machine takes longer than a step.
    accessible = wait_for('the app on the accessibility bus', lambda: find_app(app.process.pid), timeout=START_S)
    frame = wait_for('its window', lambda: accessible.get_child_at_index(0) if accessible.get_child_count() else None)
    heard = Heard()
    focus = Focus()
    window = wait_for('the X window', lambda: subprocess.run(['xdotool', 'search', '--pid', str(app.process.pid)],
                                                                capture_output=True, text=True,
                                                                timeout=TOOL_S).stdout.split())
    xdotool('windowfocus', '--sync', window[-1])

    up = find(frame, 'push button', 'Első tengely fel')
    check_screen('main screen, disconnected', frame)
    # Qt 6.4 puts no disabled state on the bus; the description says it.
    if up.get_description() != UNAVAILABLE:
        fail('a drive button while disconnected is described "%s"' % up.get_description())
    check_usable('main screen, disconnected', frame, 'main', logged_in=False)
    check_tab_order('main screen, disconnected, Tab', frame, focus)

    # The menu and each of its sections, reached with the accessible press.
    press(find(frame, 'push button', 'Eszközmenü'))
    # The tab row scrolls: the tabs beyond its edge are in the tree, not shown.
    tabs = wait_for('the menu tabs', lambda: [n.get_name() for n in walk(frame) if n.get_role_name() == 'page tab'])
    if len(tabs) < 7:
        fail('the menu has %d tabs in its tree' % len(tabs))
    for tab in tabs:
        node = next(n for n in walk(frame) if n.get_role_name() == 'page tab' and n.get_name() == tab)
        press(node)
        spin(0.5)
        if not find(frame, 'page tab', tab).get_state_set().contains(Atspi.StateType.SELECTED):
            fail('the tab "%s" pressed is not selected' % tab)
        check_screen('menu: ' + tab, frame)
        check_usable('menu: ' + tab, frame, tab, logged_in=False)
        check_tab_order('menu: ' + tab + ', Tab', frame, focus)
        if tab == 'NAPLÓ':
            check_chips(frame)

    # Pairing: the scan, a refused PIN (announced), then the right one.
    press(find(frame, 'push button', 'Új vezérlő keresése'))
    pair = find(frame, 'push button', 'Párosítás: Zarvek Air Ride 01')
    press(pair)
    sheet = find(frame, 'dialog', 'Zarvek Air Ride 01')
    type_into(sheet, 'password text', '1234')
    check_screen('pairing PIN sheet', frame, sheet)
    check_secret('pairing PIN sheet', sheet, heard, '1234')
    xdotool('key', 'Return')
    wait_for('the refused PIN announced', lambda: 'A vezérlő elutasította a PIN-t.' in heard.names)
    # The login sheet says it too, in its own line under the field.
    sheet = find(frame, 'dialog', 'PIN KÓD')
    find(sheet, 'label', 'Hibás PIN, próbáld újra.')
    check_screen('login sheet, PIN refused', frame, sheet)
    # Its master-password route, refused as well, and back to the PIN.
    press(find(sheet, 'push button', 'Elfelejtett PIN? Mesterjelszó használata'))
    sheet = find(frame, 'dialog', 'MESTERJELSZÓ')
    master = type_into(sheet, 'password text', 'nope', name='Mesterjelszó')
    check_secret('login sheet, master password', sheet, heard, 'nope', master)
    xdotool('key', 'Return')
    find(sheet, 'label', 'Hibás mesterjelszó, próbáld újra.')
    check_screen('login sheet, master password refused', frame, sheet)
    press(find(sheet, 'push button', 'Vissza a PIN kódhoz'))
    sheet = find(frame, 'dialog', 'PIN KÓD')
    field = type_into(sheet, 'password text', '')
    xdotool('key', 'ctrl+a', 'BackSpace')
    xdotool('type', '--delay', '30', PIN)
    xdotool('key', 'Return')
    wait_for('the login announced', lambda: any(n.startswith('Csatlakozva: ') for n in heard.names))

    # The menu's sections again, logged in: what was greyed out is usable now.
    wait_for('the login sheet closed', lambda: not any(n.get_role_name() == 'dialog' for n in items(frame)))
    for tab in tabs:
        press(next(n for n in walk(frame) if n.get_role_name() == 'page tab' and n.get_name() == tab))
        spin(0.5)
        check_usable('menu, logged in: ' + tab, frame, tab, logged_in=True)
        check_tab_order('menu, logged in: ' + tab + ', Tab', frame, focus)

    # Back on the main screen, logged in.
    press(find(frame, 'push button', 'Vissza'))
    find(frame, 'label', 'R1 ELÖL FEL.: kikapcsolva')
    check_screen('main screen, logged in', frame)
    check_usable('main screen, logged in', frame, 'main', logged_in=True)
    check_tab_order('main screen, logged in, Tab', frame, focus)
    described = find(frame, 'push button', 'Első tengely fel').get_description()
    if described == UNAVAILABLE or not described:
        fail('a drive button while logged in is described "%s"' % described)

    # Space held on the focused drive button: one ON, then one OFF at the release.
    # Tab reaches the drive button as a keyboard user reaches it.
    up = find(frame, 'push button', 'Első tengely fel')
    for _ in range(TAB_LIMIT):
        if up.get_state_set().contains(Atspi.StateType.FOCUSED):
            break
        xdotool('key', 'Tab')
        spin(0.15)
    wait_for('Tab to reach the drive button', lambda: up.get_state_set().contains(Atspi.StateType.FOCUSED), timeout=2)
    shot = os.environ.get('AIRRIDE_A11Y_SHOT')
    if shot:
        subprocess.run(['import', '-window', 'root', shot], check=False, timeout=TOOL_S)
    before = len(app.commands('R1:'))
    xdotool('keydown', 'space')
    wait_for('R1:ON', lambda: len(app.commands('R1:')) > before)
    spin(HOLD_S)
    held = [c for _, c in app.commands('R1:')[before:]]
    if held != ['R1:ON']:
        fail('holding Space wrote %s, not one R1:ON' % held)
    xdotool('keyup', 'space')
    wait_for('R1:OFF', lambda: len(app.commands('R1:')) > before + 1)
    spin(0.5)
    written = [c for _, c in app.commands('R1:')[before:]]
    if written != ['R1:ON', 'R1:OFF']:
        fail('Space held and let go wrote %s' % written)

    # The accessible press: a nudge, ON and then OFF by itself, soon.
    down = find(frame, 'push button', 'Hátsó tengely le')
    before = len(app.commands('R4:'))
    press(down)
    wait_for('R4:OFF after the nudge', lambda: len(app.commands('R4:')) >= before + 2, timeout=5)
    spin(1.0)
    nudge = app.commands('R4:')[before:]
    if [c for _, c in nudge] != ['R4:ON', 'R4:OFF']:
        fail('the accessible press wrote %s' % [c for _, c in nudge])
    else:
        held_for = nudge[1][0] - nudge[0][0]
        if not (NUDGE_S * 0.8 <= held_for <= NUDGE_S + 0.5):
            fail('the accessible press held for %.2f s, not %.1f s' % (held_for, NUDGE_S))

    # The saved controller's delete alert; deleting it ends the connection, which is announced.
    press(find(frame, 'push button', 'Eszközmenü'))
    press(find(frame, 'page tab', 'MENTETT ESZKÖZÖK'))
    check_change_pin(frame, heard)
    press(find(frame, 'push button', 'Zarvek Air Ride 01 törlése'))
    dialog = find(frame, 'dialog', 'Eszköz törlése')
    check_screen('delete alert', frame, dialog)
    press(find(frame, 'push button', 'TÖRLÉS'))
    wait_for('the lost connection announced', lambda: 'A kapcsolat megszakadt.' in heard.names)


def check_chips(frame):
    """The log's period chips: buttons that say which is chosen, chosen by a press."""
    chips = [find(frame, 'push button', name) for name in PERIODS]

    def chosen():
        return [n.get_name() for n in chips if n.get_state_set().contains(Atspi.StateType.CHECKED)]
    if len(chosen()) != 1:
        fail('the log section has %s chosen' % chosen())
        return
    other = next(n for n in chips if n.get_name() not in chosen())
    press(other)
    wait_for('the pressed chip chosen alone', lambda: chosen() == [other.get_name()], timeout=3)


def check_change_pin(frame, heard):
    """A saved controller's change-PIN sheet: its new-PIN field, and the master
    password its switch brings in, both masked; it closes with MÉGSE."""
    press(find(frame, 'push button', 'PIN módosítása: Zarvek Air Ride 01'))
    sheet = find(frame, 'dialog', 'PIN MÓDOSÍTÁS – Zarvek Air Ride 01')
    new_pin = type_into(sheet, 'password text', '58', name='Új 4 jegyű PIN')
    check_secret('change-PIN sheet', sheet, heard, '58', new_pin)
    switch = next((n for n in items(sheet) if n.get_name() == 'Mesterjelszó használata'), None)
    if switch is None:
        fail('the change-PIN sheet has no "Mesterjelszó használata" switch')
        return
    press(switch)
    wait_for('the master switch on', lambda: switch.get_state_set().contains(Atspi.StateType.CHECKED), timeout=3)
    master = type_into(sheet, 'password text', 'qx', name='Mesterjelszó')
    check_secret('change-PIN sheet, master password', sheet, heard, 'qx', master)
    check_screen('change-PIN sheet, master password', frame, sheet)
    press(find(sheet, 'push button', 'MÉGSE'))
    wait_for('the change-PIN sheet closed', lambda: not any(n.get_role_name() == 'dialog' for n in items(frame)))


if __name__ == '__main__':
    main()
