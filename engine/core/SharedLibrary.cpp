#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {
// The threads opening libraries ahead, joined at exit: none is cut off in the middle of a load.
struct AheadThreads {
    std::mutex mutex;
    std::vector<std::thread> threads;
    ~AheadThreads()
    {
        for (std::thread& thread : threads) thread.join();
    }
};

AheadThreads& Ahead()
{
    static AheadThreads ahead;
    return ahead;
}
}  // namespace

SharedLibrary::SharedLibrary(const std::string& fileName)
{
    // Local: its symbols resolve only the lookups made here, never another library's.
    m_handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_problem = why ? why : fileName + " could not be opened";
    }
}

bool SharedLibrary::OpenAhead(std::function<void()> open)
{
    AheadThreads& ahead = Ahead();
    const std::lock_guard lock(ahead.mutex);
    try {
        ahead.threads.emplace_back(std::move(open));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void* SharedLibrary::Address(const char* name)
{
    if (!m_handle) return nullptr;
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address && m_problem.empty()) m_problem = std::string("it has no function ") + name;
    return address;
}
