/*
 * Sends the four public calls through one helper, which tests the build flag and swallows whatever
 * the log throws. The flag is read on every call, so changing it takes effect with the next line.
 */
#include "src/core/DebugLogger.h"

#include "engine/core/Log.h"

namespace {
void Write(LogLevel level, const std::string& message)
{
    if (!DebugLogger::IsDevelopmentBuild) return;
    try {
        ::Log::Write(level, message);
    } catch (...) {
        // A listener that throws must not break the code that logged.
    }
}
}  // namespace

void DebugLogger::Log(const std::string& message, const Object*) { Write(LogLevel::Debug, message); }

void DebugLogger::LogWarning(const std::string& message, const Object*) { Write(LogLevel::Warning, message); }

void DebugLogger::LogError(const std::string& message, const Object*) { Write(LogLevel::Error, message); }

void DebugLogger::LogException(const std::exception& exception, const Object*)
{
    // Only the what() text is passed on, not the exception's type.
    Write(LogLevel::Exception, exception.what());
}
