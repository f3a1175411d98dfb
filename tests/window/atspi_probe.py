#!/usr/bin/python3
"""What a screen reader sees of the demo, through the accessibility bus (pyatspi).

  atspi_probe.py tree PID           waits for the shown popup menu, prints it, checks its items
  atspi_probe.py focused PID NAME   waits until NAME is the one focused item of the shown menu
  atspi_probe.py press PID NAME     runs the press action of the shown menu's item NAME
  atspi_probe.py watch              prints "ready", then "role|name" for every object that gains
                                    the focus, until killed
  atspi_probe.py events             prints "ready", then "event|role|name|detail1|place" for every
                                    focus, window, showing, focused and children-changed event,
                                    place "tree" or "outside" (the source or one of its parents is
                                    not among its parent's children), until killed
  atspi_probe.py focused-count PID  prints how many objects of the program's tree are focused (a
                                    table with its focused cell counts once), and names them on
                                    stderr

Every wait has a deadline (WT_TIMEOUT seconds, default 20) and polls; exit status 0 on success.
"""
import os
import sys
import time

import pyatspi

TIMEOUT = float(os.environ.get("WT_TIMEOUT", "20"))
EXPECTED = [("menu item", "New"), ("menu item", "Open ..."), ("menu item", "Save"),
            ("menu item", "Save as ..."), ("separator", ""), ("menu item", "Exit")]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def shown_menu(pid):
    app = application(pid)
    if app is None:
        return None
    app.clearCache()
    for window in app:
        if window is not None and window.getRoleName() == "popup menu" \
                and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def wait_for(what, condition):
    """Polls condition() until it returns something true, or fails at the deadline."""
    deadline = time.monotonic() + TIMEOUT
    last_error = ""
    while True:
        try:
            result = condition()
            if result:
                return result
        except Exception as e:  # the object went away between two calls: look again
            last_error = " (last error: %s)" % e
        if time.monotonic() >= deadline:
            fail("timed out after %g s waiting for %s%s" % (TIMEOUT, what, last_error))
        time.sleep(0.05)


def items(menu):
    return [(child.getRoleName(), child.name) for child in menu]


def states(obj):
    return ",".join(sorted(pyatspi.stateToString(s) for s in obj.getState().getStates()))


def listing(menu):
    lines = ["[%s] name=%r" % (menu.getRoleName(), menu.name)]
    for child in menu:
        lines.append("  [%s] name=%r" % (child.getRoleName(), child.name))
    return "\n".join(lines)


def cmd_tree(pid):
    menu = wait_for("a shown popup menu of process %d" % pid, lambda: shown_menu(pid))
    got = wait_for("the menu's six children", lambda: len(items(shown_menu(pid))) == 6 and items(shown_menu(pid)))
    print(listing(shown_menu(pid)))
    if got != EXPECTED:
        fail("the menu's children are %r, expected %r" % (got, EXPECTED))
    # Nothing below the items: the menu's text box is not in the tree.
    for child in menu:
        if child.childCount != 0:
            fail("%r has children" % child.name)


def item_named(pid, name):
    menu = shown_menu(pid)
    if menu is None:
        return None
    for child in menu:
        if child.name == name and child.getRoleName() == "menu item":
            return child
    return None


def cmd_focused(pid, name):
    def only_that_one():
        menu = shown_menu(pid)
        focused = [c.name for c in menu if c.getState().contains(pyatspi.STATE_FOCUSED)]
        return focused == [name]
    wait_for("%r to be the one focused item of the menu" % name, only_that_one)


def cmd_press(pid, name):
    item = wait_for("an item %r in the shown menu" % name, lambda: item_named(pid, name))
    action = item.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    if "press" not in names:
        fail("%r offers the actions %r, no press" % (name, names))
    if not action.doAction(names.index("press")):
        fail("the press action of %r failed" % name)


def cmd_watch():
    def on_focus(event):
        if event.detail1 != 1:
            return
        try:
            print("%s|%s" % (event.source.getRoleName(), event.source.name), flush=True)
        except Exception as e:
            print("?|%s" % e, flush=True)
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    print("ready", flush=True)
    pyatspi.Registry.start()


def in_tree(obj):
    """Whether obj is reachable from its application: each object up the chain is a child of its
    parent."""
    for _ in range(64):
        parent = obj.parent
        if parent is None or parent.getRoleName() == "application":
            return True
        index = obj.getIndexInParent()
        if index < 0 or index >= parent.childCount:
            return False
        obj = parent
    return False


def cmd_events():
    def on_event(event):
        try:
            source = event.source
            place = "tree" if in_tree(source) else "outside"
            print("%s|%s|%s|%s|%s" % (event.type, source.getRoleName(), source.name, event.detail1, place),
                  flush=True)
        except Exception as e:
            print("%s|?|%s|%s|gone" % (event.type, e, event.detail1), flush=True)
    for kind in ("focus:", "window:", "object:state-changed:showing", "object:state-changed:focused",
                 "object:children-changed"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    print("ready", flush=True)
    pyatspi.Registry.start()


def focused_objects(obj, found, depth=0):
    """Appends the focused objects at or below obj; a focused container whose focused child is
    listed (a table and its current cell) counts as that child. Returns whether any was found."""
    before = len(found)
    if depth <= 12:
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None:
                focused_objects(child, found, depth + 1)
    if len(found) == before and obj.getState().contains(pyatspi.STATE_FOCUSED):
        found.append("%s|%s" % (obj.getRoleName(), obj.name))
    return len(found) > before


def cmd_focused_count(pid):
    app = wait_for("the application of process %d" % pid, lambda: application(pid))
    app.clearCache()
    found = []
    focused_objects(app, found)
    print(len(found))
    print(", ".join(found), file=sys.stderr)


def main(argv):
    if len(argv) >= 2 and argv[1] == "watch":
        cmd_watch()
    elif len(argv) >= 2 and argv[1] == "events":
        cmd_events()
    elif len(argv) == 3 and argv[1] == "focused-count":
        cmd_focused_count(int(argv[2]))
    elif len(argv) == 3 and argv[1] == "tree":
        cmd_tree(int(argv[2]))
    elif len(argv) == 4 and argv[1] == "focused":
        cmd_focused(int(argv[2]), argv[3])
    elif len(argv) == 4 and argv[1] == "press":
        cmd_press(int(argv[2]), argv[3])
    else:
        fail("usage: atspi_probe.py tree PID | focused PID NAME | press PID NAME | watch | events | focused-count PID")


if __name__ == "__main__":
    main(sys.argv)
