#include "src/services/RateUsTool.h"

#include "engine/device/Device.h"
#include "engine/device/UrlOpener.h"

void RateUsTool::OpenRateUs() { Device::UrlOpener().Open(StoreDetailsPrefix + PackageIdentifier); }
