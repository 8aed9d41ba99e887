/*
 * Builds the error lines for refused values, members without a setter and unknown names. These
 * functions only report; keeping the member unchanged is up to the accessor that calls them.
 */
#include "src/core/IAccessor.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Core::Serialization {
namespace {
std::string ReadableName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the pointer releases it with std::free. If
    // demangling fails, the raw type name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                                 &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}
}  // namespace

void LogRefusedValue(const std::string& member, const std::string& expectedType, const std::any& value)
{
    // An empty std::any reports its type as void, so it is named as an empty value instead.
    Log::Error("serialization: member \"" + member + "\" is of type " + expectedType + ", so " +
               (value.has_value() ? "a value of type " + ReadableName(value.type()) : std::string("an empty value")) +
               " is refused; it keeps its value");
}

void LogReadOnly(const std::string& member)
{
    Log::Error("serialization: member \"" + member + "\" has no setter; it keeps its value");
}

void LogUnknownMember(std::string_view member)
{
    Log::Error("serialization: no member is named \"" + std::string(member) + "\"");
}

}  // namespace Core::Serialization
