#pragma once

// Style of a word-search lookup: the list alone, or the list with its search panel.
enum pgStyle : int {
    pgSingle = 0,
    pgWordSearch = 1,
};
