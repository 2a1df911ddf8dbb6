#pragma once

#include "demo_writer.h"

namespace korax::server::demo {

// Writes the documents that wait for online accounting posting, each with the finding its
// posting runs into: short and long descriptions (past 250 characters) and some of several
// lines, enough for a listing of two pages. Returns how many were written.
int writePendingPostings(DemoWriter &writer, double today);

} // namespace korax::server::demo
