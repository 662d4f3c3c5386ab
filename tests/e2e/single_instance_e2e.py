#!/usr/bin/python3
"""Two starts for one user: the second hands over to the first, which opens
its popover, and ends without reading or writing anything, so nothing the
first one keeps is lost. A lock left by a killed instance does not block the
next start."""

import json
import signal
import sys

from harness import Session, fail, log, main, wait_for

binary, artifacts = sys.argv[1], sys.argv[2]

PROJECT_ID = "6BA7B810-9DAD-11D1-80B4-00C04FD430C8"
SEEDED = [{
    "id": PROJECT_ID, "name": "Kundenprojekt", "hourlyRate": 85,
    "entries": [{"id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "taskName": "Entwurf",
                 "startTime": 794412429, "endTime": 794416029, "isInvoiced": False}],
}]


def read(app, relative):
    with open(app.path(relative), "rb") as handle:
        return handle.read()


def test():
    with Session(tray=True, artifacts=artifacts) as session:
        first = session.start_app(binary, files={"Documents/projects.json": SEEDED})
        popover = first.open_popover()
        field = first.find(popover, "text", "Aufgabe eingeben")
        first.type_into(field, "Angebot")
        first.press(first.find(popover, "push button", "Start"))
        wait_for(lambda: first.state().get("timers") == "1", what="a running timer")
        first.click_tray_icon()
        wait_for(lambda: not first.popover_shown(), what="the popover to hide")
        before = read(first, "Documents/projects.json")

        # The second start ends at once, successfully, having loaded nothing.
        code, output = session.run_app(binary, first.home,
                                       env={"PLUMEWARDEN_STATE_FILE": first.path("state-2")})
        log("second start: exit %d, printed %r" % (code, output))
        if code != 0:
            fail("the second start ended with %d: %s" % (code, output))
        if "UserDefaults" in output or "Error" in output:
            fail("the second start touched the data: %s" % output)

        # The first one shows its popover, its timer still running.
        wait_for(first.popover_shown, timeout=5, what="the first instance's popover")
        popover = first.window("Zeiterfassung")
        first.wait_active(popover)
        first.screenshot("second-start-shows-first.png", popover)
        if not first.running() or first.state().get("timers") != "1":
            fail("the first instance or its timer ended")
        if read(first, "Documents/projects.json") != before:
            fail("projects.json changed by the second start")

        # Nothing lost: the first keeps saving its own data.
        first.press(first.find(popover, "push button", "Stoppen"))
        wait_for(lambda: first.state().get("timers") == "0", what="the timer to stop")
        projects = wait_for(lambda: [p for p in first.read_json("Documents/projects.json")
                                     if p["id"] == PROJECT_ID and len(p["entries"]) == 2],
                            what="the stopped entry in projects.json")
        tasks = [entry["taskName"] for entry in projects[0]["entries"]]
        if tasks != ["Entwurf", "Angebot"]:
            fail("entries after the second start: %s" % tasks)

        # A killed instance leaves its lock behind; the next start takes it over.
        home = first.home
        first.own_home = False
        first.stop(signal.SIGKILL)
        third = session.start_app(binary, home=home)
        third.wait_for_tray()
        third.open_popover()
        with open(third.path("Documents/projects.json"), encoding="utf-8") as handle:
            if len(json.load(handle)[0]["entries"]) != 2:
                fail("the next start lost entries")
        third.own_home = True
        log("second start handed over; a stale lock was taken over")


main(test)
