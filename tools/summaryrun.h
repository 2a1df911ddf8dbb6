#pragma once

#include <stdexcept>

struct SummaryOptions;

// The run cannot give the report asked for (no such inventory); what() says why.
class SummaryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Writes the summary the way the report window does when the user picks the inventory,
// ticks (or not) the label list and prints: the same window, queries and layout, on the
// "PDFFile" device. Needs the module's application object. Throws SummaryError, the access
// layer's DbError (wrong password, server errors) or std::runtime_error (the file).
void writeInventorySummary(const SummaryOptions &options);
