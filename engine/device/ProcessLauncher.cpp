/*
 * Spawns programs without blocking and reports their exit later. Start adds each child to a shared
 * list, and a poll hook, registered by the first Start, checks that list every frame without
 * waiting. Ended children leave the list before their handlers run, so RunningCount no longer
 * includes them inside a handler.
 */
#include "engine/device/ProcessLauncher.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

namespace {
struct Child {
    pid_t pid = 0;
    ProcessLauncher::ExitHandler onExit;
};

std::vector<Child>& Children()
{
    static std::vector<Child> children;
    return children;
}

int ExitStatus(int waitStatus)
{
    // Exit code 3 gives 3; a child ended by signal 9 gives 128 + 9 = 137.
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

// Only our own children, by id: waiting for any child could steal the exit
// status of a process another part of the program waits for.
void ReapFinishedChildren()
{
    struct Ended {
        int exitStatus;
        ProcessLauncher::ExitHandler onExit;
    };
    std::vector<Ended> ended;
    std::erase_if(Children(), [&ended](Child& child) {
        int status = 0;
        const pid_t result = ::waitpid(child.pid, &status, WNOHANG);
        // With WNOHANG, 0 means the child is still running, so it stays listed for the next frame.
        if (result == 0) return false;
        // A child someone else reaped (result < 0) counts as ended with an unknown status.
        ended.push_back({result == child.pid ? ExitStatus(status) : -1, std::move(child.onExit)});
        return true;
    });
    // After the list is settled: a handler may start the next child.
    for (Ended& child : ended)
        if (child.onExit) child.onExit(child.exitStatus);
}

void EnsurePollHook()
{
    static bool hooked = false;
    if (hooked) return;
    // The flag keeps later Start calls from adding a second hook.
    hooked = true;
    FrameHooks::Add(FramePhase::Poll, [] {
        if (!Children().empty()) ReapFinishedChildren();
    });
}

std::string CommandText(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments) text += (text.empty() ? "\"" : " \"") + argument + "\"";
    return text;
}
}  // namespace

bool ProcessLauncher::Start(const std::vector<std::string>& arguments, ExitHandler onExit)
{
    EnsurePollHook();
    if (arguments.empty() || arguments.front().empty()) {
        Log::Error("device: no program named to start; nothing is started");
        return false;
    }

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // The spawn call wants char* entries ended by a null pointer. They point into the caller's
    // strings, which outlive the call, so nothing is copied here.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order added: first 0, 1 and 2 are reopened on
    // /dev/null, then every descriptor from 3 up is closed.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t child = 0;
    const int error = ::posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is made from that value and not
    // from errno.
    if (error != 0) {
        Log::Error("device: cannot start " + CommandText(arguments) + " (" + std::generic_category().message(error)
                   + "); nothing is opened");
        return false;
    }
    // Only a child that really started is listed, which is why onExit never runs after a failed
    // Start.
    Children().push_back({child, std::move(onExit)});
    return true;
}

int ProcessLauncher::RunningCount() { return static_cast<int>(Children().size()); }
