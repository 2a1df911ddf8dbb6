#pragma once

#include "summaryerror.h"

struct SummaryOptions;

// Writes the summary the way the report window does when the user picks the inventory,
// ticks (or not) the label list and prints: the same window, queries and layout, on the
// "PDFFile" device. Needs the module's application object. Throws SummaryError, the access
// layer's DbError (wrong password, server errors) or std::runtime_error (the file).
void writeInventorySummary(const SummaryOptions &options);
