#pragma once
#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Work on a file that no frame needs to wait for (writing a cache file,
// reading it back, decoding it), done on a thread of its own once the game
// turns that on; off, as in tests that count frames, the work is done at once
// by Start. The work gets everything it needs by value and answers a value;
// it touches nothing the main thread uses.
//
// A routine waits for a job with WaitFor and then takes its answer on the
// main thread with Take, which first writes the lines the work logged. The
// lines of a job whose routine went away are written by the next Start.
//
// Until the work on a path is done, every file operation on that path from
// another thread waits for it first (Files does, as for a pending replace), so
// nobody reads a file the work is still busy with. The work on one path is
// done in the order it was started.
class FileWork {
public:
    class Job : public AsyncOperation {
    public:
        bool IsDone() const override { return m_done.load(std::memory_order_acquire); }
        float Progress() const override { return IsDone() ? 1.0f : 0.0f; }
        const std::string& Path() const { return m_path; }
        // Does the work, holding what it logs; on the work's thread (or in Start when the thread is off).
        void RunHolding();

    protected:
        explicit Job(std::string path) : m_path(std::move(path)) {}
        void WriteHeldLines();

    private:
        friend class FileWork;
        virtual void Run() = 0;

        std::string m_path;
        Log::Lines m_lines;
        std::atomic<bool> m_done{false};
        bool m_taken = false;
    };

    template <typename T>
    class Result : public Job {
    public:
        Result(std::string path, std::function<T()> work) : Job(std::move(path)), m_work(std::move(work)) {}
        // On the main thread, once done: the lines the work logged are written, then its answer is
        // handed over; none when the work failed with an exception (logged).
        std::optional<T> Take()
        {
            WriteHeldLines();
            return std::move(m_answer);
        }

    private:
        void Run() override
        {
            try {
                m_answer.emplace(m_work());
            } catch (const std::exception& failure) {
                Log::Error("io: the work on \"" + Path() + "\" failed (" + failure.what() + "); it answers nothing");
            }
            m_work = nullptr;
        }

        std::function<T()> m_work;
        std::optional<T> m_answer;
    };

    static void SetEnabled(bool enabled);   // turning it off waits for what was started
    static bool Enabled();

    // On the main thread. path names the file the work reads or writes; empty for work on bytes alone.
    template <typename T>
    static std::shared_ptr<Result<T>> Start(std::string path, std::function<T()> work)
    {
        auto job = std::make_shared<Result<T>>(std::move(path), std::move(work));
        Queue(job);
        return job;
    }

    // Returns once the work on path (if any) is done. On the work's own thread it returns at once.
    static void WaitFor(const std::string& path);
    // Returns once the work on every path inside folder, at any depth, is done.
    static void WaitForAllIn(const std::string& folder);
    static void WaitForAll();
    // Jobs started and not done yet.
    static std::size_t Pending();

private:
    static void Queue(std::shared_ptr<Job> job);
};
