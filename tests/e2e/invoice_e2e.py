#!/usr/bin/python3
"""The invoicing road through the real app: a project at 85 €/h with 14
entries, one customer and a full sender profile; "Rechnung", the customer, a
number, "Alle auswählen", "Rechnung erstellen" and the save dialog. Then the
PDF has two pages, the 14 entries are marked invoiced and the archive holds
one record. The same run exports the time record through "PDF Export" and
checks that the written file was handed to the desktop's opener. Last, without
customers, the sheet's "Kundenverwaltung öffnen" closes it and opens the
customer list instead."""

import os
import subprocess
import sys
import time
import uuid

from harness import Atspi, Session, fail, has_state, log, main, name_of, text_of, wait_for

binary, artifacts = sys.argv[1], sys.argv[2]

REFERENCE = 978307200  # 2001-01-01 in Unix seconds


def seed():
    project_id = str(uuid.uuid4()).upper()
    now = time.time() - REFERENCE
    entries = []
    for i in range(14):
        start = now - 86400 * (14 - i)
        entries.append({"id": str(uuid.uuid4()).upper(), "taskName": "Aufgabe %d" % (i + 1),
                        "startTime": start, "endTime": start + 5400, "projectId": project_id,
                        "isInvoiced": False})
    projects = [{"id": project_id, "name": "Website", "hourlyRate": 85, "entries": entries}]
    customers = [{"id": str(uuid.uuid4()).upper(), "firstName": "Erika", "name": "Musterfrau",
                  "gender": "w", "company": "Nordlicht GmbH", "address": "Hafenstraße 5",
                  "postalCode": "20457", "city": "Hamburg", "email": "erika@nordlicht.de",
                  "phone": "040 123456", "taxId": "DE987654321"}]
    profile = {"companyName": "Muster Design", "fullName": "Max Mustermann",
               "address": "Musterstraße 12", "postalCode": "10115", "city": "Berlin",
               "country": "Deutschland", "phone": "+49 30 1234567",
               "email": "max@muster-design.de", "website": "www.muster-design.de",
               "taxId": "12/345/67890", "vatId": "DE123456789", "taxOffice": "Finanzamt Mitte",
               "bankName": "Berliner Sparkasse", "iban": "DE02 1005 0000 0123 4567 89",
               "bic": "BELADEBEXXX", "logoPositionX": 0, "logoPositionY": 0, "logoWidth": 0,
               "logoHeight": 0}
    return {"Documents/projects.json": projects, "Documents/customers.json": customers,
            ".local/share/Plumewarden/profile.json": profile}


def fake_opener(folder):
    """An xdg-open that only writes down what it was asked to open."""
    os.makedirs(folder, exist_ok=True)
    log_path = os.path.join(folder, "opened.log")
    script = os.path.join(folder, "xdg-open")
    with open(script, "w") as handle:
        handle.write('#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' % log_path)
    os.chmod(script, 0o755)
    return log_path


def pdf_pages(path):
    out = subprocess.run(["pdfinfo", path], stdout=subprocess.PIPE, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def save_in_dialog(app, title, file_name):
    """Types `file_name` into the file dialog titled `title` and confirms."""
    dialog = app.window(title, timeout=10)
    app.wait_active(dialog)
    field = wait_for(lambda: next((n for n in app_texts(app, dialog)
                                   if text_of(n).endswith(".pdf")), None),
                     what="the file name field of %r" % title)
    app.screenshot(title.replace(" ", "-") + ".png")
    app.type_into(field, file_name)
    app.session.key("Return")
    wait_for(lambda: not any(name_of(w) == title and has_state(w, Atspi.StateType.SHOWING)
                             for w in app.windows()),
             what="the file dialog to close")


def app_texts(app, root):
    from harness import find_all
    return find_all(root, "text")


def test():
    with Session(tray=True, artifacts=artifacts) as session:
        opened_log = fake_opener(os.path.join(artifacts, "bin"))
        if os.path.exists(opened_log):
            os.remove(opened_log)
        env = {"PATH": os.path.join(artifacts, "bin") + os.pathsep + os.environ["PATH"]}
        app = session.start_app(binary, files=seed(), env=env)
        popover = app.open_popover()
        app.press(app.find(popover, "push button", "Rechnung"))

        sheet = app.window("Rechnung erstellen", timeout=10)
        app.wait_active(sheet)
        app.find(sheet, "label", "Rechnung erstellen: Website")
        # A combo box is named by its current item; its label is a relation.
        picker = app.find(sheet, "combo box", "Bitte auswählen")
        app.focus(picker)
        session.key("Down")
        wait_for(lambda: app.find(sheet, "label", "Kundeninformationen:", timeout=0.2),
                 what="the chosen customer's address")
        app.type_into(app.find(sheet, "text", "Rechnungsnummer"), "2026-014")
        app.press(app.find(sheet, "push button", "Alle auswählen"))
        wait_for(lambda: app.find(sheet, "label", "Ausgewählte Einträge: 14", timeout=0.2),
                 what="14 ticked entries")
        app.find(sheet, "label", "1785.00 €")
        app.screenshot("invoice-sheet.png")
        app.press(app.find(sheet, "push button", "Rechnung erstellen"))
        save_in_dialog(app, "Rechnung als PDF exportieren", "Rechnung-2026-014.pdf")

        invoice = app.path("Documents/Rechnung-2026-014.pdf")
        wait_for(lambda: os.path.exists(invoice), what="the invoice PDF")
        time.sleep(0.3)
        pages = pdf_pages(invoice)
        if pages != 2:
            fail("the invoice has %d pages" % pages)
        marked = [e["isInvoiced"] for e in app.read_json("Documents/projects.json")[0]["entries"]]
        if marked != [True] * 14:
            fail("entries marked invoiced: %s" % marked)
        archive = app.read_json("Documents/archivedInvoices.json")
        if len(archive) != 1 or archive[0]["invoiceNumber"] != "2026-014" \
                or archive[0].get("customerName") != "Musterfrau" or len(archive[0]["entryIDs"]) != 14:
            fail("archive: %s" % archive)
        subprocess.run(["cp", invoice, os.path.join(artifacts, "invoice.pdf")])
        app.screenshot("invoice-sheet-after.png")
        log("invoice written with %d pages, entries marked, archived" % pages)

        app.press(app.find(sheet, "push button", "Schließen"))
        wait_for(lambda: not has_state(sheet, Atspi.StateType.SHOWING), what="the sheet to close")
        app.wait_active(popover)
        app.press(app.find(popover, "push button", "PDF Export"))
        save_in_dialog(app, "Website als PDF exportieren", "Zeiterfassung-Website.pdf")
        record = app.path("Documents/Zeiterfassung-Website.pdf")
        wait_for(lambda: os.path.exists(record), what="the time record PDF")
        wait_for(lambda: os.path.exists(opened_log) and record in open(opened_log).read(),
                 what="the time record handed to the opener")
        if pdf_pages(record) < 1:
            fail("the time record is not a PDF")
        subprocess.run(["cp", record, os.path.join(artifacts, "time-record.pdf")])
        log("time record written and opened")
        app.stop()

        files = seed()
        del files["Documents/customers.json"]
        app = session.start_app(binary, files=files, env=env)
        popover = app.open_popover()
        app.press(app.find(popover, "push button", "Rechnung"))
        sheet = app.window("Rechnung erstellen", timeout=10)
        app.find(sheet, "label", "Keine Kunden vorhanden. Bitte zuerst Kunden anlegen.")
        app.screenshot("invoice-sheet-no-customers.png")
        app.press(app.find(sheet, "push button", "Kundenverwaltung öffnen"))
        customers = app.window("Kundenverwaltung", timeout=5)
        if any(name_of(w) == "Rechnung erstellen" and has_state(w, Atspi.StateType.SHOWING)
               for w in app.windows()):
            fail("the invoice sheet stayed open")
        app.screenshot("customer-sheet.png")
        if not app.popover_shown():
            fail("the popover closed")
        log("the customer list replaced the invoice sheet")


main(test)
