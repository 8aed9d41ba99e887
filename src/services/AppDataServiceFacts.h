#pragma once

// Hands AppData the facts its day bookkeeping reads from the services: the
// install date from SystemToolsWrapper and whether OruPluginWrapper has named
// a test group and a banner strategy. The application root installs them when
// it wakes, before the stored state is first read.
class AppDataServiceFacts {
public:
    static void Install();
};
