#!/usr/bin/python3
"""A tour through the real app: the four sections and the project tabs, the
profile (filled in, with a logo; a typed name reaches its file), the settings
with the invoice archive (three months, one invoice opened) and the colour
scheme switched to dark and back. A screenshot at each stop; each screen must
show its title and the app must keep running."""

import base64
import datetime
import sys
import uuid

from harness import Session, fail, is_showing, log, main, name_of, png, wait_for

binary, artifacts = sys.argv[1], sys.argv[2]

REFERENCE = datetime.datetime(2001, 1, 1, tzinfo=datetime.timezone.utc)


def seconds(year, month, day, hour=10):
    moment = datetime.datetime(year, month, day, hour, tzinfo=datetime.timezone.utc)
    return (moment - REFERENCE).total_seconds()


def seed():
    web, advice = str(uuid.uuid4()).upper(), str(uuid.uuid4()).upper()
    entries = {web: [], advice: []}
    ids = []
    for i in range(9):
        project = web if i % 2 == 0 else advice
        start = seconds(2025, 1 + i // 3, 3 + i)
        entry = {"id": str(uuid.uuid4()).upper(), "taskName": "Aufgabe %d" % i,
                 "startTime": start, "endTime": start + 5400, "projectId": project,
                 "isInvoiced": True}
        if i == 4:
            entry["hourlyRate"] = 95.0
        entries[project].append(entry)
        ids.append(entry["id"])
    projects = [
        {"id": web, "name": "Website Relaunch", "hourlyRate": 85.0, "entries": entries[web]},
        {"id": advice, "name": "Beratung", "hourlyRate": 60.0, "entries": entries[advice]},
    ]
    invoices = []
    for i, (month, customer) in enumerate([(1, "Müller"), (2, "Schneider"), (2, None),
                                           (3, "Fischer")]):
        invoice = {"id": str(uuid.uuid4()).upper(), "invoiceNumber": "RE-2025-%03d" % (i + 1),
                   "date": seconds(2025, month, 10 + i), "entryIDs": ids[i * 2:i * 2 + 3]}
        if customer:
            invoice["customerName"] = customer
        invoices.append(invoice)
    profile = {"companyName": "Weber Design Studio", "fullName": "", "address": "Lindenallee 12",
               "postalCode": "50667", "city": "Köln", "country": "Deutschland",
               "phone": "+49 221 123456", "email": "anna@weber-design.example",
               "website": "www.weber-design.example", "taxId": "214/5678/9012",
               "vatId": "DE298765432", "taxOffice": "Finanzamt Köln-Mitte",
               "bankName": "Sparkasse KölnBonn", "iban": "DE12 3705 0198 0001 2345 67",
               "bic": "COLSDE33XXX", "logoPositionX": 50.0, "logoPositionY": 50.0,
               "logoWidth": 200.0, "logoHeight": 100.0}
    return {
        "Documents/projects.json": projects,
        "Documents/archivedInvoices.json": invoices,
        ".local/share/Plumewarden/profile.json": profile,
        ".local/share/Plumewarden/userLogo.png": png(400, 120, (20, 90, 160)),
    }


def test():
    with Session(tray=True, artifacts=artifacts) as session:
        app = session.start_app(binary, files=seed())
        popover = app.open_popover()

        def section(name):
            app.press(app.find(popover, "push button", name))

        def alive(where):
            if not app.running():
                fail("the app ended at " + where + ":\n" + app.output())

        def close_archive(sheet):
            app.press(app.find(sheet, "push button", "Schließen"))
            wait_for(lambda: not any(name_of(w) == "Archivierte Rechnungen" and is_showing(w)
                                     for w in app.windows()), what="the archive to close")

        # Time tracking and its tabs.
        tabs = app.find(popover, "page tab list")
        for tab in ("Beratung", "Auto-Tracking", "Website Relaunch"):
            app.press(app.find(tabs, "page tab", tab))
            wait_for(lambda: name_of(app.find(popover, "page tab list")) == tab,
                     what="the tab " + tab)
            app.screenshot("tab-%s.png" % tab.replace(" ", "-"), popover)
            alive("the tab " + tab)

        section("Dashboard")
        app.screenshot("section-dashboard.png", popover)
        alive("the dashboard")

        # The profile: its title, the loaded values and a typed name in its file.
        section("Profil")
        app.find(popover, "label", "Profil")
        app.find(popover, "push button", "Logo entfernen")
        app.find(popover, "text", "Firma")
        app.screenshot("profile.png", popover)
        name = app.find(popover, "text", "Name")
        app.type_into(name, "Anna Weber")
        wait_for(lambda: app.read_json(".local/share/Plumewarden/profile.json")["fullName"]
                 == "Anna Weber", what="the typed name in profile.json")
        app.screenshot("profile-typed.png", popover)
        alive("the profile")

        # The settings and the archive.
        section("Einstellungen")
        app.find(popover, "label", "Archiv anzeigen")
        app.screenshot("settings.png", popover)
        app.press(app.find(popover, name="Archiv öffnen"))
        sheet = app.window("Archivierte Rechnungen")
        app.find(sheet, "label", "Archivierte Rechnungen")
        for key in ("2025-03", "2025-02", "2025-01"):
            app.find(sheet, "label", key)
        app.press(app.find(sheet, "push button", "RE-2025-002 - Schneider"))
        app.find(sheet, name="Betrag:", contains=True)
        app.screenshot_window("archive.png", "Archivierte Rechnungen")
        close_archive(sheet)
        alive("the archive")

        # The colour scheme, at once and stored.
        app.press(app.find(popover, name="Dunkel"))
        wait_for(lambda: app.read_json("Documents/app_settings.json")["colorScheme"] == "Dunkel",
                 what="the dark scheme in app_settings.json")
        app.screenshot("settings-dark.png", popover)
        section("Profil")
        app.find(popover, "label", "Profil")
        app.screenshot("profile-dark.png", popover)
        section("Einstellungen")
        app.press(app.find(popover, name="Archiv öffnen"))
        app.window("Archivierte Rechnungen")
        app.screenshot_window("archive-dark.png", "Archivierte Rechnungen")
        close_archive(app.window("Archivierte Rechnungen"))
        app.press(app.find(popover, name="Hell"))
        wait_for(lambda: app.read_json("Documents/app_settings.json")["colorScheme"] == "Hell",
                 what="the light scheme in app_settings.json")
        app.screenshot("settings-light-again.png", popover)
        alive("the end of the tour")
        log("tour done")


main(test)
