#!/usr/bin/python3
"""A timer started through the accessibility tree: the typed German task name
arrives as typed, its card shows it, the field clears, and the timer keeps
running when a click on the tray icon hides the popover."""

import sys

from harness import Session, fail, log, main, text_of, wait_for

binary, artifacts = sys.argv[1], sys.argv[2]


def test():
    with Session(tray=True, artifacts=artifacts) as session:
        app = session.start_app(binary)
        popover = app.open_popover()
        field = app.find(popover, "text", "Aufgabe eingeben")
        app.type_into(field, "Größe prüfen €")
        app.press(app.find(popover, "push button", "Start"))
        wait_for(lambda: app.state().get("timers") == "1", what="a running timer")
        wait_for(lambda: app.find(popover, "label", "Größe prüfen €", contains=True),
                 what="the timer card with the task name")
        wait_for(lambda: text_of(field) == "", what="the task field to clear")
        app.screenshot("timer-atspi.png", popover)
        app.click_tray_icon()
        wait_for(lambda: not app.popover_shown(), what="the popover to hide")
        if app.state().get("timers") != "1":
            fail("the timer ended when the popover hid")
        log("timer started and kept")


main(test)
