#pragma once

#include "platform/Date.h"

#include <QString>

// A text made safe as part of a proposed file name: "/" and control
// characters become "-", so a project name never names another folder.
QString safeFileNameComponent(const QString& text);

// "Rechnung_<project>_<yyyy-MM-dd>.pdf"
QString proposedInvoiceFileName(const QString& projectName, Date today);
// "<project>.pdf"
QString proposedTimeRecordFileName(const QString& projectName);
