#!/usr/bin/python3
"""A tray that comes 5 s after the app: the app first opens as an ordinary
window, a timer is started there, and when the tray comes the icon appears,
the window gives way to the popover and the timer runs on."""

import sys
import time

from harness import Session, fail, log, main, wait_for

binary, artifacts = sys.argv[1], sys.argv[2]


def test():
    with Session(tray=False, artifacts=artifacts) as session:
        started = time.monotonic()
        app = session.start_app(binary)
        wait_for(lambda: app.state().get("window") == "standalone" and app.popover_shown(),
                 timeout=10, what="the ordinary window without a tray")
        window = app.window("Zeiterfassung")
        app.activate(window)
        field = app.find(window, "text", "Aufgabe eingeben")
        app.type_into(field, "Angebot")
        app.press(app.find(window, "push button", "Start"))
        wait_for(lambda: app.state().get("timers") == "1", what="a running timer")
        app.screenshot("window-before-tray.png")

        time.sleep(max(0.0, 5.0 - (time.monotonic() - started)))
        session.start_tray()
        wait_for(lambda: app.state().get("tray") == "yes", timeout=10,
                 what="the icon in the late tray (state: %s)" % app.state())
        wait_for(lambda: app.state().get("window") == "popover" and not app.popover_shown(),
                 what="the window to give way to the popover")
        if app.state().get("timers") != "1":
            fail("the timer ended when the app moved into the tray")

        popover = app.open_popover()
        x, y, w, h = app.popover_geometry()
        icon_x, icon_y, icon_w, icon_h = app.icon
        if (w, h) != (370, 650) or y < icon_y + icon_h:
            fail("popover at %d,%d %dx%d, icon at %s" % (x, y, w, h, app.icon))
        app.find(popover, "label", "Angebot")
        app.screenshot("popover-after-tray.png")
        log("moved into the late tray with the timer running")


main(test)
