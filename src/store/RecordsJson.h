#pragma once

#include "store/AppSettings.h"
#include "store/ArchivedInvoice.h"
#include "store/Customer.h"
#include "store/Project.h"
#include "store/SavedNote.h"

namespace Json {
class Encoder;
}

// The collection files written straight into an encoder, which may stream them
// to disk. Pretty-printed or compact is the encoder's choice.
void writeProjects(Json::Encoder& encoder, const QList<Project>& projects);
// The parts of a project: its members up to and including the opening bracket
// of "entries", and one entry (an element of that array).
void writeProjectHead(Json::Encoder& encoder, const Project& project);
void writeTimeEntry(Json::Encoder& encoder, const TimeEntry& entry);
void writeCustomers(Json::Encoder& encoder, const QList<Customer>& customers);
void writeSavedNotes(Json::Encoder& encoder, const QList<SavedNote>& notes);
void writeArchivedInvoices(Json::Encoder& encoder, const QList<ArchivedInvoice>& invoices);
void writeAppSettings(Json::Encoder& encoder, const AppSettings::Settings& settings);
