#pragma once

namespace korax::report {
class DataSource;
struct Report;
}

// The printed inventory summary: landscape A4, a page header with the inventory's data and
// the column heads, one line per inventory product, the labels read under each product
// (six to a row) when asked for, the grand totals once, and a page footer with the user,
// the print date and the page number.
//
// Builds the bands and elements into `report`, reading `relatorio` (one row per inventory
// product) and, in the labels sub-report, `caixas`. The print-time events stay empty: the
// window that owns the queries binds them.
void buildRSumarioInventarioFisicoLayout(korax::report::Report &report,
                                         korax::report::DataSource *relatorio,
                                         korax::report::DataSource *caixas);
