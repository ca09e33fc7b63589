#!/usr/bin/env python3
"""The console tool on a terminal (a pseudo-terminal): Ctrl-C at the PIN
prompt, or in a session with a relay on, ends it with 130, the terminal's
echo on again and, in the session, the relay's OFF written first.

Usage: console_terminal_check.py CONSOLE DATA_DIR
"""
import os
import pty
import select
import shutil
import signal
import sys
import termios
import time

CONSOLE, DATA_DIR = sys.argv[1], sys.argv[2]
# Generous for a loaded machine; each wait ends as soon as the text shows.
WAIT_S = 30


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


class Terminal:
    def __init__(self, args):
        shutil.rmtree(DATA_DIR, ignore_errors=True)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANGUAGE="en")
            os.execve(CONSOLE, [CONSOLE, "--simulator", "--data-dir", DATA_DIR] + args, env)
        self.seen = b""

    def expect(self, text):
        deadline = time.monotonic() + WAIT_S
        while text.encode() not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                fail("no %r on the terminal, its end shows:\n%s" % (text, self.seen.decode(errors="replace")[-2000:]))
            try:
                chunk = os.read(self.fd, 4096)
            except OSError:
                chunk = b""
            if not chunk:
                fail("the terminal closed before %r:\n%s" % (text, self.seen.decode(errors="replace")))
            self.seen += chunk

    def echo(self):
        return bool(termios.tcgetattr(self.fd)[3] & termios.ECHO)

    def type(self, text):
        os.write(self.fd, text.encode())

    def interrupt(self):
        # As the terminal's driver does for Ctrl-C: SIGINT to the foreground.
        self.type("\x03")

    def end(self):
        deadline = time.monotonic() + WAIT_S
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                break
            # Draining keeps the child from blocking on a full terminal.
            if select.select([self.fd], [], [], 0.1)[0]:
                try:
                    self.seen += os.read(self.fd, 4096)
                except OSError:
                    pass
        else:
            os.kill(self.pid, signal.SIGKILL)
            fail("the console did not end:\n" + self.seen.decode(errors="replace"))
        # The terminal as the shell finds it once the console has gone.
        echo = self.echo()
        return status, echo


def check_end(name, status, echo):
    if os.WIFSIGNALED(status):
        fail("%s: killed by signal %d instead of ending with 130" % (name, os.WTERMSIG(status)))
    if os.WEXITSTATUS(status) != 130:
        fail("%s: ended with %d, not 130" % (name, os.WEXITSTATUS(status)))
    if not echo:
        fail("%s: the terminal's echo is left off" % name)


# Ctrl-C at the prompt, the echo off while it waits.
prompt = Terminal(["--ask-pin"])
prompt.expect("PIN: ")
deadline = time.monotonic() + WAIT_S
while prompt.echo() and time.monotonic() < deadline:
    time.sleep(0.05)  # the prompt is written just before the echo goes off
if prompt.echo():
    fail("the PIN is asked for with the echo on")
prompt.interrupt()
check_end("at the prompt", *prompt.end())

# Ctrl-C in a session with a relay on: its OFF goes out first.
session = Terminal(["--ask-pin"])
session.expect("PIN: ")
session.type("4962\n")
session.expect("connectionState=authenticated")
session.type("R13:ON\n")
session.expect("relayStates=1010")
session.interrupt()
status, echo = session.end()
check_end("in a session", status, echo)
text = session.seen.decode(errors="replace")
if "> R13:OFF" not in text and "> R1:OFF" not in text:
    fail("no relay OFF before the end:\n" + text[-2000:])
print("Ctrl-C ends the console with 130 and the echo on, at the prompt and in a session")
