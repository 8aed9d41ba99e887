#pragma once
#include "engine/core/Log.h"

#include <functional>
#include <optional>
#include <thread>
#include <utility>

// How many works of Ahead are running, for a caller about to fork (or to let
// a library fork): a fork while another thread holds a lock leaves the child
// waiting for it.
class AheadWorks {
public:
    static void WaitUntilNoneRuns();

private:
    template <class Result>
    friend class Ahead;
    static void Started();
    static void Ended();
};

// Work started on a thread of its own ahead of the moment its result is
// needed. The lines it logs are held and written by Take, on the thread that
// takes the result, where they would have been written had the work been done
// there. The work must touch nothing the taking thread uses meanwhile.
template <class Result>
class Ahead {
public:
    explicit Ahead(std::function<Result()> work)
        : m_thread([this, work = std::move(work)] {
              {
                  LogHold hold;
                  m_result.emplace(work());
                  m_lines = hold.Take();
              }
              AheadWorks::Ended();
          })
    {
    }
    ~Ahead()
    {
        if (m_thread.joinable()) m_thread.join();
    }
    Ahead(const Ahead&) = delete;
    Ahead& operator=(const Ahead&) = delete;

    // Waits for the work, writes its lines and answers its result. Once only.
    Result Take()
    {
        if (m_thread.joinable()) m_thread.join();
        Log::WriteAll(std::exchange(m_lines, {}));
        return std::move(*m_result);
    }

private:
    std::optional<Result> m_result;
    Log::Lines m_lines;
    bool m_counted = (AheadWorks::Started(), true);   // before the thread starts, which counts itself off
    std::thread m_thread;   // last: it starts once the rest is made
};
