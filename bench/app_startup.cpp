// Start-up: the time from launching the game to its first library frame on
// the GPU, against the time an empty SDL + GLES program takes to its first
// frame, both launched from here in the same run, in turns. The game is the
// mondrake executable a player starts (offscreen, --until-library), on the
// build's package and a data folder that a first start has filled.
#include "bench/support/GameBench.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {
constexpr int Rounds = 9;

// Launches a program, answers the seconds until it said "ready" (none when it never did).
std::optional<double> SecondsToReady(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::optional<double> seconds;
    if (spawned == 0) {
        std::string said;
        char buffer[256];
        ssize_t got = 0;
        while (said.find("ready\n") == std::string::npos && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) said.append(buffer, static_cast<std::size_t>(got));
        if (said.find("ready\n") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(pipeEnds[0]);
    return seconds;
}

void BM_StartUpToFirstLibraryFrame(benchmark::State& state)
{
    TempDir data;
    const std::vector<std::string> game{MONDRAKE_GAME, "--headless", "--until-library", "--data-dir", data.Path().string()};
    const std::vector<std::string> peer{MONDRAKE_EMPTY_GLES_PEER};
    for (auto _ : state) {
        // A first start fills the data folder and warms the file cache for both.
        if (!SecondsToReady(game) || !SecondsToReady(peer)) {
            state.SkipWithError("the game or the peer did not reach its first frame");
            return;
        }
        std::vector<double> gameSeconds, peerSeconds;
        for (int round = 0; round < Rounds; ++round) {
            const std::optional<double> p = SecondsToReady(peer);
            const std::optional<double> g = SecondsToReady(game);
            if (!p || !g) {
                state.SkipWithError("the game or the peer did not reach its first frame");
                return;
            }
            peerSeconds.push_back(*p);
            gameSeconds.push_back(*g);
        }
        const double gameMedian = GameBench::Median(gameSeconds), peerMedian = GameBench::Median(peerSeconds);
        GameBench::PrintRatio("start-up: launch to the first library frame", gameMedian, "empty SDL + GLES program's first frame",
                              peerMedian, "ms", 1.5);
        state.counters["game_ms"] = gameMedian * 1000.0;
        state.counters["peer_ms"] = peerMedian * 1000.0;
        state.counters["x_peer"] = gameMedian / peerMedian;
    }
}
BENCHMARK(BM_StartUpToFirstLibraryFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
