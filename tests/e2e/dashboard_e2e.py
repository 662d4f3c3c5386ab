#!/usr/bin/python3
"""The dashboard over the same store as the project tabs: a timer started on a
tab is listed there and counts up once a second, pausing it on the tab shows
it paused, and the figures of a stored entry are shown."""

import re
import sys
import time
import uuid

from harness import Session, fail, find_all, log, main, name_of, wait_for

binary, artifacts = sys.argv[1], sys.argv[2]

REFERENCE = 978307200  # 2001-01-01 in Unix seconds


def projects_file():
    # Half an hour at 80 € an hour, ended ten minutes ago.
    project = str(uuid.uuid4()).upper()
    end = time.time() - REFERENCE - 600
    return [{
        "id": project, "name": "Website", "hourlyRate": 80,
        "entries": [{
            "id": str(uuid.uuid4()).upper(), "taskName": "Entwurf",
            "startTime": end - 1800, "endTime": end, "projectId": project,
            "isInvoiced": False,
        }],
    }]


def elapsed_labels(popover):
    return [name_of(node) for node in find_all(popover, "label")
            if re.fullmatch(r"\d+:\d\d:\d\d", name_of(node))]


def test():
    with Session(tray=True, artifacts=artifacts) as session:
        app = session.start_app(binary, files={"Documents/projects.json": projects_file()})
        popover = app.open_popover()
        app.type_into(app.find(popover, "text", "Aufgabe eingeben"), "Übersicht prüfen")
        app.press(app.find(popover, "push button", "Start"))
        wait_for(lambda: app.state().get("timers") == "1", what="a running timer")

        app.press(app.find(popover, "push button", "Dashboard"))
        app.find(popover, "label", "Übersicht prüfen")
        app.find(popover, "label", "Laufende Timer")
        if find_all(popover, "label", "Keine aktiven Timer"):
            fail("the dashboard says there is no timer")
        first = wait_for(lambda: elapsed_labels(popover), what="the timer's elapsed time")[0]
        wait_for(lambda: elapsed_labels(popover) and elapsed_labels(popover)[0] != first,
                 timeout=4, what="the elapsed time to count up from %s" % first)
        app.find(popover, "label", "Gesamt:")
        app.find(popover, "label", "40,00", contains=True)
        # Durations in words are in the user's language, German here.
        app.find(popover, "label", "30 Min.", contains=True)
        app.screenshot("dashboard-running.png", popover)

        app.press(app.find(popover, "push button", "Zeiterfassung"))
        app.press(app.find(popover, "push button", "Pausieren"))
        app.press(app.find(popover, "push button", "Dashboard"))
        app.find(popover, "label", "Pausiert")
        paused = elapsed_labels(popover)
        time.sleep(1.5)
        if elapsed_labels(popover) != paused:
            fail("a paused timer's time moved: %s, then %s" % (paused, elapsed_labels(popover)))
        app.screenshot("dashboard-paused.png", popover)
        log("dashboard follows the timers of the project tabs")


main(test)
