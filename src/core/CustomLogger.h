#pragma once
#include <memory>
#include <string>

// A logger that writes nothing, made on first use. Nothing in the game calls it.
class CustomLogger {
public:
    static CustomLogger& Instance();
    void Log(const std::string& /*message*/) {}

private:
    static inline std::unique_ptr<CustomLogger> instance;
};
