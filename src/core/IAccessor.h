#pragma once
#include <any>
#include <string>
#include <string_view>
#include <typeindex>

namespace Core::Serialization {

// Reads and writes one named member of an Owner. C++ keeps no description of
// members at run time, so a type describes its own: accessors built from
// member pointers or getter and setter pairs, registered under their names.
// Values travel as std::any holding exactly the member's type.
template <typename Owner>
class IAccessor {
public:
    virtual ~IAccessor() = default;
    virtual const std::string& Name() const = 0;
    virtual std::type_index ValueType() const = 0;
    virtual std::any GetValue(const Owner& object) const = 0;
    // False, logged, when the value holds another type (or the member cannot be
    // written); the member then keeps what it had.
    virtual bool SetValue(Owner& object, const std::any& value) const = 0;
};

// Says why a value was refused, in one place for both kinds of accessor.
void LogRefusedValue(const std::string& member, const std::string& expectedType, const std::any& value);
void LogReadOnly(const std::string& member);
void LogUnknownMember(std::string_view member);

}  // namespace Core::Serialization
