#!/usr/bin/python3
"""The usage panel in the real app: a month of recorded usage marked in the
calendar, the tracker switched on and off, a recorded day's window with its
rows, and that window closed while the popover is hidden without the app
ending; the panel in the light and the dark scheme."""

import base64
import datetime
import json
import sys
import uuid

from harness import Session, fail, is_showing, log, main, name_of, png, wait_for

binary, artifacts = sys.argv[1], sys.argv[2]

REFERENCE = datetime.datetime(2001, 1, 1, tzinfo=datetime.timezone.utc)
MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
          "September", "Oktober", "November", "Dezember"]
APPS = [("Texteditor", (40, 100, 200)), ("Browser", (230, 120, 20)),
        ("Terminal", (30, 30, 30)), ("Mail", (40, 170, 80))]


def seconds(moment):
    return (moment.astimezone(datetime.timezone.utc) - REFERENCE).total_seconds()


def month_of_usage(today):
    """Every day of this month before today (or of the last month on the 1st)."""
    first = today.replace(day=1) if today.day > 1 else \
        (today - datetime.timedelta(days=1)).replace(day=1)
    days, day = [], first
    icons = {name: png(32, 32, rgb) for name, rgb in APPS}
    while day < today:
        midnight = datetime.datetime(day.year, day.month, day.day).astimezone()
        at = midnight + datetime.timedelta(hours=9)
        sessions = []
        for s in range(8):
            name = APPS[(s * 3 + day.day) % len(APPS)][0]
            end = at + datetime.timedelta(minutes=5 + (s * 7) % 23)
            sessions.append({"id": str(uuid.uuid4()).upper(), "appName": name,
                             "bundleIdentifier": "org.example." + name.lower(),
                             "startTime": seconds(at), "endTime": seconds(end),
                             "iconData": base64.b64encode(icons[name]).decode()})
            at = end
        days.append({"id": str(uuid.uuid4()).upper(), "date": seconds(midnight),
                     "sessions": sessions})
        day += datetime.timedelta(days=1)
    return first, days


def long_date(day):
    return "%d. %s %d" % (day.day, MONTHS[day.month - 1], day.year)


def test():
    today = datetime.date.today()
    first, days = month_of_usage(today)
    stored = b"plumewarden-default data\n" + json.dumps(days, separators=(",", ":")).encode()
    with Session(tray=True, artifacts=artifacts) as session:
        app = session.start_app(binary, files={
            ".config/Plumewarden/defaults/autoTrackingData": stored})
        popover = app.open_popover()

        def alive(where):
            if not app.running():
                fail("the app ended at " + where + ":\n" + app.output())

        app.press(app.find(popover, "push button", "Zeiterfassung"))
        tabs = app.find(popover, "page tab list")
        app.press(app.find(tabs, "page tab", "Auto-Tracking"))
        wait_for(lambda: name_of(app.find(popover, "page tab list")) == "Auto-Tracking",
                 what="the Auto-Tracking tab")
        app.find(popover, "label", "Automatische Zeiterfassung")
        app.find(popover, "label", "Inaktiv")
        if first.month != today.month:
            app.press(app.find(popover, "push button", "Vorheriger Monat"))
        app.find(popover, "label", "%s %d" % (MONTHS[first.month - 1], first.year))
        app.screenshot("usage-light.png", popover)

        # Switched on, it records the application in front (the popover's own).
        switch = app.find(popover, "check box", "Automatische Zeiterfassung")
        app.press(switch)
        app.find(popover, "label", "Aktiv - Erfasst Anwendungsnutzung")
        app.screenshot("usage-on.png", popover)
        app.press(switch)
        app.find(popover, "label", "Inaktiv")
        alive("the switch")

        # A recorded day opens its window; the popover goes when it loses the focus.
        day = first + datetime.timedelta(days=min(2, len(days) - 1))
        app.press(app.find(popover, "push button", long_date(day)))
        title = "App-Nutzung: " + long_date(day)
        window = app.window(title)
        for name, _ in APPS:
            app.find(window, name=name + ",", contains=True)
        app.find(window, "label", "Gesamtzeit:", contains=True)
        app.screenshot_window("usage-day-window.png", title)
        if app.popover_shown():
            session.click_at(200, 700)  # elsewhere on the desktop
            wait_for(lambda: not app.popover_shown(), what="the popover to hide")
        app.activate(window)
        session.key("alt+F4")
        wait_for(lambda: not any(name_of(w) == title and is_showing(w) for w in app.windows()),
                 what="the day window to close")
        wait_for(lambda: not app.running(), timeout=1.0)  # a quit would come now
        alive("closing the day window while the popover was hidden")

        # The dark scheme.
        popover = app.open_popover()
        app.press(app.find(popover, "push button", "Einstellungen"))
        app.press(app.find(popover, name="Dunkel"))
        wait_for(lambda: app.read_json("Documents/app_settings.json")["colorScheme"] == "Dunkel",
                 what="the dark scheme")
        app.press(app.find(popover, "push button", "Zeiterfassung"))
        app.press(app.find(app.find(popover, "page tab list"), "page tab", "Auto-Tracking"))
        app.find(popover, "label", "Automatische Zeiterfassung")
        if first.month != today.month:
            app.press(app.find(popover, "push button", "Vorheriger Monat"))
        app.screenshot("usage-dark.png", popover)
        alive("the end")
        log("usage panel done")


main(test)
