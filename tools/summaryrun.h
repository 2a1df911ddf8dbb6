#pragma once

#include "summaryerror.h"

struct SummaryOptions;

// Writes the summary of the report window (its InventorySummary: the same queries and layout,
// no window) on the "PDFFile" device, logged in as the module logs in by itself. Needs the
// module's application object. Throws SummaryError, the access layer's DbError (wrong
// password, server errors) or std::runtime_error (the file).
void writeInventorySummary(const SummaryOptions &options);
