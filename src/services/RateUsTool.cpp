/*
 * Joins the two build settings into one address and opens it.
 */
#include "src/services/RateUsTool.h"

#include "src/services/BrowserWrapper.h"

void RateUsTool::OpenRateUs() { BrowserWrapper::OpenUrl(StoreDetailsPrefix + PackageIdentifier); }
