#include "engine/device/ProcessLauncher.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

namespace {
std::vector<pid_t>& Children()
{
    static std::vector<pid_t> children;
    return children;
}

// Only our own children, by id: waiting for any child could steal the exit
// status of a process another part of the program waits for.
void ReapFinishedChildren()
{
    std::erase_if(Children(), [](pid_t child) {
        int status = 0;
        const pid_t result = ::waitpid(child, &status, WNOHANG);
        return result == child || result < 0;
    });
}

std::string CommandText(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments) text += (text.empty() ? "\"" : " \"") + argument + "\"";
    return text;
}
}  // namespace

bool ProcessLauncher::Start(const std::vector<std::string>& arguments)
{
    ReapFinishedChildren();
    if (arguments.empty() || arguments.front().empty()) {
        Log::Error("device: no program named to start; nothing is started");
        return false;
    }

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t child = 0;
    const int error = ::posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Error("device: cannot start " + CommandText(arguments) + " (" + std::generic_category().message(error)
                   + "); nothing is opened");
        return false;
    }
    Children().push_back(child);
    return true;
}
