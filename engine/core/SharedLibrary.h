#pragma once
#include <functional>
#include <string>

// A system library opened the first time the game needs it rather than at
// launch: the loader then maps it and everything it links only for a run that
// uses it. Functions are looked up by name; the first one missing is kept as
// the problem, so a caller checks IsUsable once, after its lookups, and takes
// its fallback. A library once opened stays loaded for the rest of the run.
class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& fileName);   // a file name the loader finds, "libcurl.so.4"
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets `function` to the library's function `name`; false (and Problem names it) when there is none.
    template <typename Function>
    bool Find(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(Address(name));
        return function != nullptr;
    }

    bool IsUsable() const { return m_handle && m_problem.empty(); }

    // Runs `open`, which only opens a library (a function-local static
    // SharedLibrary, so whoever comes first opens it and the other waits), on
    // a thread of its own that the run joins at its end: a library the game
    // needs a few frames on is loaded meanwhile. False when no thread could
    // be started; the library then opens at its first use.
    static bool OpenAhead(std::function<void()> open);
    // Why the library did not open, or which function it lacks; empty when usable.
    const std::string& Problem() const { return m_problem; }

private:
    void* Address(const char* name);

    void* m_handle = nullptr;
    std::string m_problem;
};
