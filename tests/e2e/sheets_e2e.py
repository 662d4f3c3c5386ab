#!/usr/bin/python3
"""Sheets and alerts belong to the popover: drawn without a title bar (so the
window manager offers no minimise), centred over it and above it; a click on
the tray icon hides them with the popover and the next click brings them
back as they were. Escape closes a sheet, and with no sheet open hides the
popover."""

import subprocess
import sys

from harness import (Atspi, Session, extents, fail, has_state, is_showing, log, main, name_of,
                     role_name, text_of, wait_for, walk)

binary, artifacts = sys.argv[1], sys.argv[2]


def offset_from_centre(popover, window):
    px, py, pw, ph = extents(popover)
    x, y, w, h = extents(window)
    return (x + w // 2) - (px + pw // 2), (y + h // 2) - (py + ph // 2)


def check_part_of_popover(app, popover, window, what):
    # Where a new window is, Qt knows only once the window manager placed it.
    if not wait_for(lambda: max(map(abs, offset_from_centre(popover, window))) <= 2,
                    timeout=3):
        fail("%s is not centred over the popover (off by %d,%d)"
             % ((what,) + offset_from_centre(popover, window)))
    frame = app.x_property(window, "_NET_FRAME_EXTENTS")
    if frame not in ("", "0, 0, 0, 0"):
        fail("%s has a window frame with a title bar (%s)" % (what, frame))
    # Above the popover in the window manager's stacking order.
    out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], env=app.session.env,
                         stdout=subprocess.PIPE, text=True).stdout
    stacking = [str(int(w, 16)) for w in out.partition("#")[2].replace(",", " ").split()]
    ours, its = app.x_window(popover), app.x_window(window)
    if ours not in stacking or its not in stacking or stacking.index(its) < stacking.index(ours):
        fail("%s is not above the popover (%s over %s in %s)" % (what, its, ours, stacking))


def hides_and_returns_with_the_popover(app, window_name, role=None):
    app.click_tray_icon()
    wait_for(lambda: not app.popover_shown(), what="the popover to hide")
    wait_for(lambda: all(not is_showing(w) for w in app.windows()),
             what="%s to hide with the popover" % window_name)
    app.click_tray_icon()
    wait_for(app.popover_shown, what="the popover to open again")
    window = app.window(window_name, role=role)
    app.wait_active(window)
    return window


def test():
    with Session(tray=True, artifacts=artifacts) as session:
        app = session.start_app(binary)

        # Escape hides the popover when no sheet is open.
        log('step: Escape hides the popover when no sheet is open.')
        popover = app.open_popover()
        session.key("Escape")
        wait_for(lambda: not app.popover_shown(), what="Escape to hide the popover")

        # The new-project sheet over the popover.
        log('step: The new-project sheet over the popover.')
        popover = app.open_popover()
        app.press(app.find(popover, "page tab", "+"))
        sheet = app.window("Neues Projekt erstellen")
        app.wait_active(sheet)
        check_part_of_popover(app, popover, sheet, "the new-project sheet")
        name = app.find(sheet, "text", "Projektname")
        app.type_into(name, "Webseite")
        session.screenshot("sheet-over-popover.png")
        # Tab runs through the controls in screen order, each named.
        def focused():
            nodes = [n for n in walk(sheet) if has_state(n, Atspi.StateType.FOCUSED)]
            return (role_name(nodes[0]), name_of(nodes[0])) if nodes else None

        stops = []
        for _ in range(5):
            before = focused()
            session.key("Tab")
            stops.append(wait_for(lambda: focused() != before and focused(), timeout=2) or None)
        expected = [("text", "Stundensatz (optional)"), ("push button", "Abbrechen"),
                    ("push button", "Erstellen"), ("push button", "Schließen"),
                    ("text", "Projektname")]
        if stops != expected:
            fail("Tab stops in the sheet: %s" % stops)

        # A click on the tray icon takes the sheet along, and brings it back.
        log('step: A click on the tray icon takes the sheet along, and brings it back.')
        # Tab back into the field selected its text; End leaves the cursor after it.
        session.key("End")
        sheet = hides_and_returns_with_the_popover(app, "Neues Projekt erstellen")
        check_part_of_popover(app, popover, sheet, "the sheet that came back")
        if text_of(app.find(sheet, "text", "Projektname")) != "Webseite":
            fail("the sheet came back without its text")
        # Typing goes on where it stood: the text is not selected and replaced.
        app.type_text("n")
        field = app.find(sheet, "text", "Projektname")
        if not wait_for(lambda: text_of(field) == "Webseiten", timeout=3):
            fail("typing after the sheet came back gave %r" % text_of(field))

        # Escape closes the sheet only; a second Escape hides the popover.
        log('step: Escape closes the sheet only; a second Escape hides the popover.')
        session.key("Escape")
        wait_for(lambda: not is_showing(sheet), what="Escape to close the sheet")
        if not app.popover_shown():
            fail("Escape in the sheet hid the popover")
        app.wait_active(popover)
        session.key("Escape")
        wait_for(lambda: not app.popover_shown(), what="Escape to hide the popover")

        # An alert over the popover behaves the same.
        log('step: An alert over the popover behaves the same.')
        popover = app.open_popover()
        app.press(app.find(popover, "push button", "Alle Daten zurücksetzen"))
        alert = app.alert()
        app.wait_active(alert)
        check_part_of_popover(app, popover, alert, "the reset alert")
        session.screenshot("alert-over-popover.png")
        alert = hides_and_returns_with_the_popover(app, "Alle Daten löschen?", role="alert")
        check_part_of_popover(app, popover, alert, "the alert that came back")
        app.press(app.find(alert, "push button", "Abbrechen"))
        wait_for(lambda: not is_showing(alert), what="the alert to close")
        if not app.popover_shown():
            fail("closing the alert hid the popover")
        log("sheets and alerts stay with the popover")


main(test)
