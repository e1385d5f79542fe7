#pragma once
// Every printed list of the program at the size of the province, written as
// PDFs into the folder ORVANTA_PRINT_PDF names, each read back for the size of
// its smallest text: `orvanta_bench --prints` (bench/run.sh --prints).

#include "bench/province.h"

// Prints one line per list (its pages and its smallest text in points) and
// returns 0 when every list was written with no text below 8 pt, 2 when one
// has smaller text, 1 when a list could not be printed.
int PrintEveryList(const ProvinceFacts& f);
