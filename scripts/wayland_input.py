#!/usr/bin/env python3
"""Real input for a headless mutter, through its remote-desktop D-Bus interface.

Reads one command a line on stdin and answers each with one line on stdout
("ok", or "error: ..."), so a test can wait for a step to be done:

  to X Y            pointer to the screen pixel (X, Y)
  home              pointer to (0, 0), pushed against the corner
  by DX DY          pointer moved by (DX, DY) pixels
  press B|release B|click B   button B: 1 left, 2 middle, 3 right
  key CODE [CODE...]          press and release evdev key codes, in order,
                              then release them in reverse (a chord: 29 1 = Ctrl+Escape)
  down CODE|up CODE           one key pressed or released
  scale S           the monitor's scale set to S (2, 1.5: one of those mutter
                    offers for its mode, fractional ones only with its
                    scale-monitor-framebuffer feature), through DisplayConfig
  quit

Mutter keeps a remote-desktop session only as long as the D-Bus connection
that created it, so this one process makes every call. Relative motion is
all a session without a screen cast may send: the pointer is first pushed
against the screen's top-left corner, which clamps it at (0, 0), and from
there this client keeps count of where it is; "to" moves it by the
difference, in one motion, as a hand would.
"""
import sys

from gi.repository import Gio, GLib

BUS_NAME = "org.gnome.Mutter.RemoteDesktop"
BUTTONS = {"1": 272, "2": 274, "3": 273}  # evdev BTN_LEFT, BTN_MIDDLE, BTN_RIGHT


class Session:
    def __init__(self):
        self.at = None  # the pointer's pixel, once known
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        path = self.call("/org/gnome/Mutter/RemoteDesktop", BUS_NAME, "CreateSession", None, "(o)")[0]
        self.path = path
        self.call(path, BUS_NAME + ".Session", "Start", None, None)
        # The virtual devices appear on first use, and a client that bound the seat before the
        # keyboard appeared never gets one: make both now, before any client starts.
        self.key(42, True)
        self.key(42, False)
        self.by(1, 0)
        self.by(-1, 0)

    def call(self, path, iface, method, args, reply, bus_name=BUS_NAME):
        result = self.bus.call_sync(bus_name, path, iface, method, args,
                                    GLib.VariantType(reply) if reply else None,
                                    Gio.DBusCallFlags.NONE, 5000, None)
        return result.unpack() if result is not None else None

    def session(self, method, signature, *args):
        self.call(self.path, BUS_NAME + ".Session", method, GLib.Variant(signature, args), None)

    def by(self, dx, dy):
        self.session("NotifyPointerMotionRelative", "(dd)", float(dx), float(dy))
        if self.at is not None:
            self.at = (self.at[0] + dx, self.at[1] + dy)

    def home(self):
        self.at = None
        self.by(-100000, -100000)
        self.at = (0, 0)

    def to(self, x, y):
        if self.at is None:
            self.home()
        if (x, y) != self.at:
            self.by(x - self.at[0], y - self.at[1])

    def button(self, which, pressed):
        self.session("NotifyPointerButton", "(ib)", BUTTONS[which], pressed)

    def key(self, code, pressed):
        self.session("NotifyKeyboardKeycode", "(ub)", int(code), pressed)

    def scale(self, wanted):
        config = "org.gnome.Mutter.DisplayConfig"
        path = "/org/gnome/Mutter/DisplayConfig"
        serial, monitors, _, _ = self.call(path, config, "GetCurrentState", None,
                                           "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})",
                                           bus_name=config)
        if len(monitors) != 1:
            raise ValueError("%d monitors, the scale is set for one" % len(monitors))
        # (connector, vendor, product, serial), its modes, its properties
        ids, modes, _ = monitors[0]
        mode = next((m for m in modes if m[6].get("is-current")), None)
        if mode is None:
            raise ValueError("the monitor has no current mode")
        # The nearest scale mutter offers: it gives fractional ones as 1.5014..., fitted to the mode.
        scale = min(mode[5], key=lambda s: abs(s - wanted))
        if abs(scale - wanted) > 0.01:
            raise ValueError("mutter offers no scale %s for %s, only %s" % (wanted, mode[0], mode[5]))
        args = GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})",
                            (serial, 1, [(0, 0, scale, 0, True, [(ids[0], mode[0], {})])], {}))
        self.call(path, config, "ApplyMonitorsConfig", args, None, bus_name=config)

    def stop(self):
        try:
            self.session("Stop", "()")
        except GLib.Error:
            pass


def run(session, words):
    cmd, args = words[0], words[1:]
    if cmd == "home":
        session.home()
    elif cmd == "to":
        session.to(int(args[0]), int(args[1]))
    elif cmd == "by":
        session.by(int(args[0]), int(args[1]))
    elif cmd in ("press", "release"):
        session.button(args[0], cmd == "press")
    elif cmd == "click":
        session.button(args[0], True)
        session.button(args[0], False)
    elif cmd == "key":
        for code in args:
            session.key(code, True)
        for code in reversed(args):
            session.key(code, False)
    elif cmd == "scale":
        session.scale(float(args[0]))
    elif cmd in ("down", "up"):
        session.key(args[0], cmd == "down")
    else:
        raise ValueError("unknown command " + cmd)


def main():
    try:
        session = Session()
    except GLib.Error as e:
        print("error: no remote-desktop session: " + e.message, flush=True)
        return 1
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "quit":
            break
        try:
            run(session, words)
            print("ok", flush=True)
        except (GLib.Error, ValueError, IndexError, KeyError) as e:
            print("error: %s" % e, flush=True)
    session.stop()
    print("bye", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
