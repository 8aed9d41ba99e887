/*
 * Reads and writes a data member through a stored member pointer, boxing the value in std::any.
 * The member's type is fixed at compile time, so only the incoming value needs a check at run
 * time.
 */
#pragma once
#include "src/core/IAccessor.h"
#include "src/core/TypeName.h"

#include <utility>

namespace Core::Serialization {

// One data member of an Owner, by its member pointer.
template <typename Owner, typename Member>
class FieldAccessor final : public IAccessor<Owner> {
public:
    struct FieldInfo {
        std::string name;
        Member Owner::*field = nullptr;
    };

    explicit FieldAccessor(FieldInfo fieldInfo) : m_fi(std::move(fieldInfo)) {}
    FieldAccessor(std::string name, Member Owner::*field) : m_fi{std::move(name), field} {}

    const std::string& Name() const override { return m_fi.name; }
    std::type_index ValueType() const override { return typeid(Member); }
    std::any GetValue(const Owner& object) const override { return object.*m_fi.field; }
    bool SetValue(Owner& object, const std::any& value) const override
    {
        // The pointer form of any_cast gives null instead of throwing, and it matches the exact
        // type only: an int is refused for a float member. The test precedes the assignment, so a
        // refusal leaves the object untouched.
        const Member* typed = std::any_cast<Member>(&value);
        if (!typed) {
            LogRefusedValue(m_fi.name, FullTypeName<Member>(), value);
            return false;
        }
        object.*m_fi.field = *typed;
        return true;
    }

private:
    FieldInfo m_fi;
};

}  // namespace Core::Serialization
