#pragma once
#include "engine/core/Log.h"

// Captures the log of a test that provokes errors on purpose, keeping them off stderr.
class QuietLog : public LogCapture {
public:
    QuietLog() { Log::SetEcho(false); }
    ~QuietLog() { Log::SetEcho(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    int ErrorCount() const
    {
        int count = 0;
        for (const auto& line : Lines())
            if (line.first == LogLevel::Error) ++count;
        return count;
    }
};
