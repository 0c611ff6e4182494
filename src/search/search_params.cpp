/*
 * Defines the shared tuning record, zeroed until settings are stored into it.
 */
#include "search/search_params.h"

SearchParams searchParams{};
