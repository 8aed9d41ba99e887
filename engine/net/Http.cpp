#include "engine/net/Http.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr long MaxRedirects = 5;
constexpr double MaxLimitSeconds = 7.0 * 24 * 3600;   // keeps the millisecond count inside a long
// The content server a developer runs is on this machine: a proxy could not reach it.
constexpr std::string_view LoopbackHosts = "127.0.0.1,localhost,::1";

std::string s_userAgent;   // none until the game names itself
}  // namespace

// Everything one transfer needs while curl runs it; curl's callbacks get it as
// their user data, so they never search for it.
struct HttpTransfer {
    std::shared_ptr<HttpRequest> request;
    Http::Completion onDone;
    HttpOptions options;
    CURL* easy = nullptr;
    std::string localPath;     // a file:// read, done by the next Poll without curl
    std::string startError;   // set when curl never took the transfer; answered at the next Poll
    char errorText[CURL_ERROR_SIZE] = {};
    bool lengthChecked = false;
    bool pumped = false;   // Poll has run it at least once
    std::chrono::steady_clock::time_point lastActivity{};
    bool overLimit = false;
    bool outOfMemory = false;

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
    bool IsStalled(std::chrono::steady_clock::time_point now) const
    {
        return options.stallSeconds > 0 &&
               now - lastActivity > std::chrono::duration<double>(std::min(options.stallSeconds, MaxLimitSeconds));
    }
    void Finish(CURLcode result);
    std::string FailureText(CURLcode result) const;
    void ReadLocalFile();
};

namespace {
struct Loader {
    const CurlLibrary* curl = nullptr;   // from the first request to a server on
    CURLM* multi = nullptr;
    bool unusable = false;   // curl could not start: every request to a server fails at once
    bool performFailureLogged = false;
    int hookId = 0;
    bool polling = false;
    std::vector<std::unique_ptr<HttpTransfer>> running;      // in the multi handle
    std::vector<std::unique_ptr<HttpTransfer>> stillborn;    // refused before curl had them
    std::vector<std::unique_ptr<HttpTransfer>> local;        // file:// reads waiting for the next Poll
    std::vector<std::unique_ptr<HttpTransfer>> delivering;   // done, completions being called

    ~Loader()
    {
        // Process exit: no completions, no log lines, just hand curl its memory back.
        if (!curl) return;
        for (const auto& transfer : running) {
            curl->multiRemove(multi, transfer->easy);
            curl->easyCleanup(transfer->easy);
        }
        if (multi) curl->multiCleanup(multi);
        curl->globalCleanup();
    }
};

Loader& TheLoader()
{
    static Loader loader;
    return loader;
}

bool EnsureMulti(Loader& loader)
{
    if (loader.multi) return true;
    if (loader.unusable) return false;
    loader.curl = CurlLibrary::Get();   // logged when it cannot load
    if (!loader.curl) {
        loader.unusable = true;
        return false;
    }
    loader.multi = loader.curl->multiInit();
    if (!loader.multi) {
        Log::Error("net: curl_multi_init failed; every download fails");
        loader.unusable = true;
        return false;
    }
    return true;
}

long Milliseconds(double seconds)
{
    return static_cast<long>(std::ceil(std::min(seconds, MaxLimitSeconds) * 1000.0));
}

std::string NoProxyHosts()
{
    const char* fromEnvironment = std::getenv("no_proxy");
    if (!fromEnvironment || !*fromEnvironment) fromEnvironment = std::getenv("NO_PROXY");
    if (!fromEnvironment || !*fromEnvironment) return std::string(LoopbackHosts);
    if (std::string_view(fromEnvironment) == "*") return "*";   // curl only knows "*" as the whole list
    return std::string(LoopbackHosts) + "," + fromEnvironment;
}

// Sets every option, or answers curl's words for the first one refused.
std::optional<std::string> Configure(HttpTransfer& transfer)
{
    const CurlLibrary& curl = *TheLoader().curl;
    CURL* easy = transfer.easy;
    const HttpOptions& options = transfer.options;
    CURLcode set = CURLE_OK;
    const auto option = [&](CURLoption which, auto value) {
        if (set == CURLE_OK) set = curl.easySetOption(easy, which, value);
    };
    const std::string noProxy = NoProxyHosts();   // curl copies strings it is given
    option(CURLOPT_URL, transfer.request->Url().c_str());
    option(CURLOPT_PRIVATE, static_cast<void*>(&transfer));
    option(CURLOPT_ERRORBUFFER, transfer.errorText);
    option(CURLOPT_NOSIGNAL, 1L);
    option(CURLOPT_PROTOCOLS_STR, "http,https,file");
    option(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");   // a server must never send us to a local file
    option(CURLOPT_FOLLOWLOCATION, 1L);
    option(CURLOPT_MAXREDIRS, MaxRedirects);
    option(CURLOPT_SSL_VERIFYPEER, 1L);
    option(CURLOPT_SSL_VERIFYHOST, 2L);
    option(CURLOPT_NOPROXY, noProxy.c_str());
    if (!s_userAgent.empty()) option(CURLOPT_USERAGENT, s_userAgent.c_str());
    option(CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    option(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    option(CURLOPT_WRITEFUNCTION, &HttpTransfer::OnWrite);
    option(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    option(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::size_t>(options.maxBodyBytes, std::numeric_limits<curl_off_t>::max())));
    if (options.timeoutSeconds > 0) option(CURLOPT_TIMEOUT_MS, std::max(1L, Milliseconds(options.timeoutSeconds)));
    if (set != CURLE_OK) return std::string(curl.easyError(set));
    return std::nullopt;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// What a file:// URL names: the decoded path, or why it names no file here.
struct LocalTarget {
    std::string path;
    std::string problem;
};

// The path of a file:// URL ("file:///a/b%20c", "file://localhost/a"), decoded;
// nullopt for any other URL. Query and fragment are no part of the path.
std::optional<LocalTarget> LocalPath(std::string_view url)
{
    constexpr std::string_view Scheme = "file://";
    if (!StartsWithNoCase(url, Scheme)) return std::nullopt;
    std::string_view rest = url.substr(Scheme.size());
    rest = rest.substr(0, rest.find_first_of("?#"));
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    const bool thisMachine = host.empty() || (host.size() == 9 && StartsWithNoCase(host, "localhost"));
    if (slash == std::string_view::npos || !thisMachine)
        return LocalTarget{{}, "a file:// address names a file on this machine only"};
    LocalTarget target;
    for (std::size_t i = slash; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
            c = static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        }
        if (c == '\0') return LocalTarget{{}, "the file name holds a zero byte"};
        target.path += c;
    }
    return target;
}

// Hands the transfer to curl; on a refusal the transfer keeps the reason in startError.
void Start(Loader& loader, HttpTransfer& transfer)
{
    // Packaged files are read here: a start-up that only reads the package never loads curl.
    if (std::optional<LocalTarget> target = LocalPath(transfer.request->Url())) {
        // A folder is told by the read itself: the file is looked up once.
        if (!target->problem.empty()) transfer.startError = target->problem;
        else transfer.localPath = std::move(target->path);
        return;
    }
    if (!EnsureMulti(loader)) {
        transfer.startError = "network unavailable";
        return;
    }
    const CurlLibrary& curl = *loader.curl;
    transfer.easy = curl.easyInit();
    if (!transfer.easy) {
        Log::Error("net: curl_easy_init failed for " + transfer.request->Url() + "; the request fails");
        transfer.startError = "could not start the transfer";
        return;
    }
    std::optional<std::string> refused = Configure(transfer);
    if (!refused) {
        const CURLMcode added = curl.multiAdd(loader.multi, transfer.easy);
        if (added == CURLM_OK) return;
        refused = curl.multiError(added);
    }
    Log::Error("net: curl refused the request for " + transfer.request->Url() + " (" + *refused + "); the request fails");
    curl.easyCleanup(transfer.easy);
    transfer.easy = nullptr;
    transfer.startError = *refused;
}

using Running = std::vector<std::unique_ptr<HttpTransfer>>::iterator;

// Takes a finished transfer out of curl and queues its completion; answers the next running one.
Running Retire(Loader& loader, Running transfer)
{
    loader.curl->multiRemove(loader.multi, (*transfer)->easy);
    loader.curl->easyCleanup((*transfer)->easy);
    (*transfer)->easy = nullptr;
    loader.delivering.push_back(std::move(*transfer));
    return loader.running.erase(transfer);
}

void Deliver(Loader& loader)
{
    // By index: a completion may start requests, or cancel, which clears the completions still waiting here.
    for (std::size_t i = 0; i < loader.delivering.size(); ++i) {
        HttpTransfer& transfer = *loader.delivering[i];
        Http::Completion onDone = std::move(transfer.onDone);   // a cancel must not destroy the one running
        transfer.onDone = nullptr;
        if (!onDone) continue;
        try {
            onDone(*transfer.request);
        } catch (const std::exception& error) {
            Log::Error("net: the completion for " + transfer.request->Url() + " threw (" + error.what() + "); other downloads go on");
        } catch (...) {
            Log::Error("net: the completion for " + transfer.request->Url() + " threw; other downloads go on");
        }
    }
    loader.delivering.clear();
}
}  // namespace

std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<HttpTransfer*>(self);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    transfer.lastActivity = std::chrono::steady_clock::now();
    if (line.starts_with("HTTP/")) transfer.lengthChecked = false;   // a redirect's response came before
    try {
        transfer.request->AddHeaderLine(line);
    } catch (const std::bad_alloc&) {
        transfer.outOfMemory = true;
        return 0;   // curl ends the transfer
    }
    return bytes;
}

std::size_t HttpTransfer::OnWrite(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<HttpTransfer*>(self);
    HttpRequest& request = *transfer.request;
    const std::size_t bytes = size * count;
    transfer.lastActivity = std::chrono::steady_clock::now();
    try {
        if (!transfer.lengthChecked) {
            transfer.lengthChecked = true;
            curl_off_t length = -1;
            if (TheLoader().curl->easyGetInfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
                length >= 0) {
                request.SetExpectedBytes(length);
                request.ReserveBody(std::min(static_cast<std::size_t>(length), transfer.options.maxBodyBytes));
            }
        }
        if (bytes > transfer.options.maxBodyBytes - std::min(transfer.options.maxBodyBytes, request.BytesReceived())) {
            transfer.overLimit = true;
            return 0;
        }
        request.AppendBody(data, bytes);
    } catch (const std::bad_alloc&) {
        transfer.outOfMemory = true;
        return 0;
    }
    return bytes;
}

void HttpTransfer::Finish(CURLcode result)
{
    long status = 0;
    TheLoader().curl->easyGetInfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const int statusCode = static_cast<int>(status);
    if (result != CURLE_OK) {
        if (overLimit || result == CURLE_FILESIZE_EXCEEDED) request->DropBody();
        request->Fail(statusCode, FailureText(result));
    } else if (statusCode >= 400) {
        request->Fail(statusCode, "HTTP " + std::to_string(statusCode));   // the body is the server's error page
    } else {
        request->Succeed(statusCode);
    }
}

std::string HttpTransfer::FailureText(CURLcode result) const
{
    if (overLimit || result == CURLE_FILESIZE_EXCEEDED)
        return "reply larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    if (outOfMemory) return "out of memory";
    if (result == CURLE_OPERATION_TIMEDOUT) return "timed out";
    if (errorText[0]) return errorText;
    return TheLoader().curl->easyError(result);
}

void HttpTransfer::ReadLocalFile()
{
    // Plain reads on the descriptor: a small packaged file costs the main
    // thread an open, a stat, a read or two and a close.
    const int file = ::open(localPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        request->Fail(0, "could not open \"" + localPath + "\" (" + std::strerror(errno) + ")");
        return;
    }
    const auto fail = [&](std::string why) {
        ::close(file);
        request->DropBody();
        request->Fail(0, std::move(why));
    };
    try {
        struct stat status {};
        if (::fstat(file, &status) == 0) {
            if (S_ISDIR(status.st_mode)) return fail("\"" + localPath + "\" is a folder, not a file");
            if (S_ISREG(status.st_mode)) {
                request->SetExpectedBytes(static_cast<std::int64_t>(status.st_size));
                if (static_cast<unsigned long long>(status.st_size) > options.maxBodyBytes)
                    return fail("reply larger than " + std::to_string(options.maxBodyBytes) + " bytes");
                request->ReserveBody(static_cast<std::size_t>(status.st_size));
            }
        }
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(file, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return fail("could not read \"" + localPath + "\" (" + std::strerror(errno) + ")");
            if (got == 0) break;
            const auto bytes = static_cast<std::size_t>(got);
            if (bytes > options.maxBodyBytes - std::min(options.maxBodyBytes, request->BytesReceived()))
                return fail("reply larger than " + std::to_string(options.maxBodyBytes) + " bytes");
            request->AppendBody(buffer, bytes);
        }
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    ::close(file);
    request->Succeed(0);
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, HttpOptions options)
{
    return Get(std::move(url), Completion{}, options);
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, Completion onDone, HttpOptions options)
{
    Loader& loader = TheLoader();
    if (loader.hookId == 0) loader.hookId = FrameHooks::Add(FramePhase::Poll, [] { Http::Poll(); });

    auto transfer = std::make_unique<HttpTransfer>();
    // The constructor is private so that every request has a transfer behind it.
    transfer->request = std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url)));
    transfer->onDone = std::move(onDone);
    transfer->options = options;
    std::shared_ptr<HttpRequest> request = transfer->request;
    Start(loader, *transfer);
    if (transfer->easy) loader.running.push_back(std::move(transfer));
    else if (!transfer->localPath.empty()) loader.local.push_back(std::move(transfer));
    else loader.stillborn.push_back(std::move(transfer));
    return request;
}

void Http::Poll()
{
    Loader& loader = TheLoader();
    if (loader.polling) return;   // a completion that polls again waits for the next frame
    loader.polling = true;

    for (auto& transfer : loader.stillborn) {
        transfer->request->Fail(0, transfer->startError);
        loader.delivering.push_back(std::move(transfer));
    }
    loader.stillborn.clear();

    // Taken out first: a completion that reads another file starts a read for the next Poll.
    std::vector<std::unique_ptr<HttpTransfer>> reads = std::move(loader.local);
    loader.local.clear();
    for (auto& transfer : reads) {
        transfer->ReadLocalFile();
        loader.delivering.push_back(std::move(transfer));
    }

    if (loader.multi && !loader.running.empty()) {
        // A transfer's stall clock starts when it first runs, so a long frame before that does not count.
        const auto now = std::chrono::steady_clock::now();
        for (auto& transfer : loader.running) {
            if (transfer->pumped) continue;
            transfer->pumped = true;
            transfer->lastActivity = now;
        }
        int stillRunning = 0;
        const CURLMcode performed = loader.curl->multiPerform(loader.multi, &stillRunning);
        if (performed != CURLM_OK && !loader.performFailureLogged) {
            Log::Error(std::string("net: curl_multi_perform failed (") + loader.curl->multiError(performed) +
                       "); downloads are tried again next frame");
            loader.performFailureLogged = true;
        }
        int queued = 0;
        while (CURLMsg* message = loader.curl->multiInfoRead(loader.multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;   // the message dies with its handle
            const auto found = std::find_if(loader.running.begin(), loader.running.end(),
                                            [easy](const auto& transfer) { return transfer->easy == easy; });
            if (found == loader.running.end()) continue;
            (*found)->Finish(result);
            Retire(loader, found);
        }
        // Checked after curl has read what arrived, so bytes that waited in the socket during a long frame count.
        const auto checked = std::chrono::steady_clock::now();
        for (auto transfer = loader.running.begin(); transfer != loader.running.end();) {
            if (!(*transfer)->IsStalled(checked)) {
                ++transfer;
                continue;
            }
            (*transfer)->Finish(CURLE_OPERATION_TIMEDOUT);
            transfer = Retire(loader, transfer);
        }
    }

    Deliver(loader);
    loader.polling = false;
}

void Http::CancelAll()
{
    Loader& loader = TheLoader();
    for (auto& transfer : loader.running) {
        loader.curl->multiRemove(loader.multi, transfer->easy);
        loader.curl->easyCleanup(transfer->easy);
        transfer->easy = nullptr;
        transfer->request->Fail(0, "cancelled");
    }
    for (auto& transfer : loader.stillborn) transfer->request->Fail(0, "cancelled");
    for (auto& transfer : loader.local) transfer->request->Fail(0, "cancelled");
    for (auto& transfer : loader.delivering) transfer->onDone = nullptr;   // the one running was moved out
    loader.running.clear();
    loader.stillborn.clear();
    loader.local.clear();
}

void Http::SetUserAgent(std::string userAgent) { s_userAgent = std::move(userAgent); }

void Http::LoadAhead() { CurlLibrary::LoadAhead(); }

std::size_t Http::PendingCount()
{
    const Loader& loader = TheLoader();
    return loader.running.size() + loader.stillborn.size() + loader.local.size();
}

std::string Http::FileUrl(const std::string& path)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '/' || byte == '-' || byte == '_' || byte == '.' || byte == '~';
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += Hex[byte >> 4];
            url += Hex[byte & 0x0F];
        }
    }
    return url;
}
