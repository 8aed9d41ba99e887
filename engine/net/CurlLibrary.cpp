/*
 * Loads libcurl at run time and fills a CurlLibrary with pointers to its functions. LoadAhead can
 * load the library early on another thread; the first Get looks up the functions and runs
 * curl_global_init. Both go through the one SharedLibrary in Library(), whichever comes first.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

#include <memory>
#include <string>

namespace {
constexpr const char* CurlFileName = "libcurl.so.4";

// C++ builds a local static once, even with several threads: if Get arrives while the early load
// still runs, it waits for that to finish.
SharedLibrary& Library()
{
    static SharedLibrary library(CurlFileName);
    return library;
}

std::unique_ptr<CurlLibrary> Open()
{
    SharedLibrary& library = Library();
    auto curl = std::make_unique<CurlLibrary>();
    library.Find(curl->globalInit, "curl_global_init");
    library.Find(curl->globalCleanup, "curl_global_cleanup");
    library.Find(curl->easyInit, "curl_easy_init");
    library.Find(curl->easyCleanup, "curl_easy_cleanup");
    library.Find(curl->easySetOption, "curl_easy_setopt");
    library.Find(curl->easyGetInfo, "curl_easy_getinfo");
    library.Find(curl->easyError, "curl_easy_strerror");
    library.Find(curl->multiInit, "curl_multi_init");
    library.Find(curl->multiCleanup, "curl_multi_cleanup");
    library.Find(curl->multiAdd, "curl_multi_add_handle");
    library.Find(curl->multiRemove, "curl_multi_remove_handle");
    library.Find(curl->multiPerform, "curl_multi_perform");
    library.Find(curl->multiInfoRead, "curl_multi_info_read");
    library.Find(curl->multiError, "curl_multi_strerror");
    // One check covers all the lookups, and it comes before the first call through a pointer they
    // filled.
    if (!library.IsUsable()) {
        Log::Error(std::string("net: ") + CurlFileName + " could not be loaded (" + library.Problem() +
                   "); every download from a server fails");
        return nullptr;
    }
    const CURLcode init = curl->globalInit(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) {
        Log::Error(std::string("net: curl_global_init failed (") + curl->easyError(init) + "); every download from a server fails");
        return nullptr;
    }
    Log::Info(std::string("net: ") + CurlFileName + " loaded for the first download from a server");
    return curl;
}
}  // namespace

void CurlLibrary::LoadAhead()
{
    if (!SharedLibrary::OpenAhead([] { Library(); }))
        Log::Warning(std::string("net: no thread to load ") + CurlFileName + " ahead; it loads with the first download");
}

// A failed Open is kept as nullptr too, so later calls return that at once without another try.
const CurlLibrary* CurlLibrary::Get()
{
    // Kept for the whole run: the loader still hands curl its handles back at exit.
    static const CurlLibrary* const curl = Open().release();
    return curl;
}
