// content-server: serves the online catalogue folder to the game on 127.0.0.1.
#include "tools/content-server/StaticFileServer.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {
constexpr int UsageStatus = 2;

int Usage()
{
    std::fprintf(stderr, "usage: content-server --root DIR --port N   (N from 0 to 65535; 0 picks a free port)\n");
    return UsageStatus;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string root;
    int port = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        const std::string_view value = argv[i + 1];
        if (option == "--root") {
            root = value;
        } else if (option == "--port") {
            const auto result = std::from_chars(value.data(), value.data() + value.size(), port);
            if (result.ec != std::errc() || result.ptr != value.data() + value.size() || port < 0 || port > 65535)
                return Usage();
        } else {
            return Usage();
        }
    }
    if (argc % 2 == 0 || root.empty() || port < 0) return Usage();

    // Only the server's threads log once it runs, and the server hands them over one at a time.
    StaticFileServer server(root, [](const std::string& line) { Log::Info(line); });
    if (!server.Bind(port)) return 1;
    Log::Info("server: serving \"" + root + "\" on http://127.0.0.1:" + std::to_string(server.Port()) + "/");
    std::fflush(stderr);
    return server.Run() ? 0 : 1;
}
