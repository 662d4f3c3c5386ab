#!/usr/bin/python3
"""Without a tray the app is an ordinary window, and closing it quits. While
timers run it asks first, since they would end without an entry:
"Abbrechen" keeps everything running, "Beenden" quits. Without timers it
quits at once."""

import sys

from harness import Session, fail, find_all, is_showing, log, main, name_of, text_of, wait_for

binary, artifacts = sys.argv[1], sys.argv[2]


def open_window(session):
    app = session.start_app(binary)
    wait_for(lambda: app.state().get("window") == "standalone" and app.popover_shown(),
             timeout=10, what="the ordinary window without a tray")
    window = app.window("Zeiterfassung")
    app.activate(window)
    return app, window


def test():
    with Session(tray=False, artifacts=artifacts) as session:
        # No timer: closing quits at once.
        log('step: No timer: closing quits at once.')
        app, window = open_window(session)
        app.close_window(window)
        wait_for(lambda: not app.running(), what="the app to quit")
        if app.process.returncode != 0:
            fail("the app ended with %s" % app.process.returncode)
        app.stop()

        # A running timer: closing asks.
        log('step: A running timer: closing asks.')
        app, window = open_window(session)
        app.type_into(app.find(window, "text", "Aufgabe eingeben"), "Angebot")
        app.press(app.find(window, "push button", "Start"))
        wait_for(lambda: app.state().get("timers") == "1", what="a running timer")
        app.close_window(window)
        alert = app.alert()
        app.wait_active(alert)
        texts = [text_of(node) for node in find_all(alert, "label")]
        if not any("Laufende Zeiterfassungen gehen beim Beenden verloren." in t for t in texts):
            fail("the alert says %s" % texts)
        buttons = sorted(name_of(b) for b in find_all(alert, "push button"))
        if buttons != ["Abbrechen", "Beenden"]:
            fail("the alert offers %s" % buttons)
        app.screenshot("quit-alert.png")

        # "Abbrechen": still running, the timer too.
        log('step: "Abbrechen": still running, the timer too.')
        app.press(app.find(alert, "push button", "Abbrechen"))
        wait_for(lambda: not is_showing(alert), what="the alert to close")
        if not app.running() or app.state().get("timers") != "1":
            fail("cancelling the alert ended the app or its timer")

        # "Beenden": quits.
        log('step: "Beenden": quits.')
        app.close_window(window)
        alert = app.alert()
        app.press(app.find(alert, "push button", "Beenden"))
        wait_for(lambda: not app.running(), what="the app to quit")
        if app.process.returncode != 0:
            fail("the app ended with %s" % app.process.returncode)
        log("closing the window asks while timers run")


main(test)
