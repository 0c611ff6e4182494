/*
 * Holds the one searchReport, every callback null until installed.
 */
#include "search/report.h"

SearchReport searchReport{};
