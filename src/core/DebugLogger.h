#pragma once
#include <exception>
#include <string>

class Object;

// The gate of diagnostic log lines: they reach the platform log at their level
// (Log is a debug line) while IsDevelopmentBuild is set, which it is from the start. Writing a line
// never fails its caller. The context object only says where a line came
// from; it is not written.
class DebugLogger {
public:
    static inline bool IsDevelopmentBuild = true;

    static void Log(const std::string& message, const Object* context = nullptr);
    static void LogWarning(const std::string& message, const Object* context = nullptr);
    static void LogError(const std::string& message, const Object* context = nullptr);
    static void LogException(const std::exception& exception, const Object* context = nullptr);
};
