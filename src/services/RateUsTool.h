#pragma once
#include <string>

// Opens the game's page in the store.
class RateUsTool {
public:
    // Settings of the build: the store's details-page prefix and the game's package identifier.
    static inline std::string StoreDetailsPrefix = "https://play.google.com/store/apps/details?id=";
    static inline std::string PackageIdentifier = "org.mondrake.game";

    static void OpenRateUs();
};
