#pragma once
#include "src/core/DateText.h"

#include <functional>

// What the day bookkeeping of AppData asks of the platform services, which
// stand above it: the install date, and whether the advertising plug-in has
// named both its test group and its banner strategy. The services hand these
// in at start-up; a fact left unset reads as the services answer with no
// platform behind them: installed now, and not named.
struct AppDataFacts {
    std::function<DateTime()> installDate;
    std::function<bool()> advertisingAnswered;
};
