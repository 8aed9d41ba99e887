#pragma once
#include <curl/curl.h>

// The functions of libcurl the loader calls, from libcurl opened at the first
// request to a server. The game links neither it nor the TLS, Kerberos, LDAP
// and SSH libraries it brings, so a start-up that downloads nothing never
// loads them; file:// reads never need it. Main thread only.
struct CurlLibrary {
    // Opened and initialised (curl_global_init) once; null when libcurl cannot
    // be loaded or started, which is logged once. Whoever used it calls
    // globalCleanup at exit.
    static const CurlLibrary* Get();
    // Starts loading libcurl on a thread of its own, for a run that will ask
    // a server soon: Get then finds it loaded (or waits for the load).
    static void LoadAhead();

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetOption = nullptr;
    decltype(&curl_easy_getinfo) easyGetInfo = nullptr;
    decltype(&curl_easy_strerror) easyError = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAdd = nullptr;
    decltype(&curl_multi_remove_handle) multiRemove = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_strerror) multiError = nullptr;
};
