#pragma once

namespace korax::report {
class DataSource;
struct Report;
}

// The printed list of accounting inconsistencies: A4 portrait, a page header with the
// company and the period over the column heads, one row per inconsistency with the whole
// description wrapping and growing the row, and a page footer with the print date and the
// page number. The header's company and period captions are "-" until the window fills them.
void buildProcessarContabilizacaoInconsistenciaLayout(korax::report::Report &report,
                                                      korax::report::DataSource *inconsistencias);
