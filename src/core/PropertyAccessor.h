/*
 * Lets code that knows only the owner type read and write a property through std::any. Both
 * constructors end in the same PropertyInfo, the second by wrapping member function pointers in
 * lambdas. GetValue boxes the getter's result; SetValue unboxes, checks and then calls the setter,
 * answering false after logging a refusal.
 */
#pragma once
#include "src/core/IAccessor.h"
#include "src/core/TypeName.h"

#include <functional>
#include <utility>

namespace Core::Serialization {

// One property of an Owner: a getter and, unless it is read-only, a setter.
// The owner registers them itself, so they may be private members.
template <typename Owner, typename Value>
class PropertyAccessor final : public IAccessor<Owner> {
public:
    struct PropertyInfo {
        std::string name;
        std::function<Value(const Owner&)> getter;
        std::function<void(Owner&, Value)> setter{};   // none: read-only
    };

    explicit PropertyAccessor(PropertyInfo propertyInfo) : m_pi(std::move(propertyInfo)) {}
    PropertyAccessor(std::string name, Value (Owner::*getter)() const, void (Owner::*setter)(Value) = nullptr)
        : m_pi{std::move(name), [getter](const Owner& o) { return (o.*getter)(); }, {}}
    {
        // A null pointer must leave the function empty, because SetValue takes an empty setter to
        // mean read-only.
        if (setter) m_pi.setter = [setter](Owner& o, Value v) { (o.*setter)(std::move(v)); };
    }

    const std::string& Name() const override { return m_pi.name; }
    std::type_index ValueType() const override { return typeid(Value); }
    std::any GetValue(const Owner& object) const override { return m_pi.getter(object); }
    bool SetValue(Owner& object, const std::any& value) const override
    {
        // The pointer form yields null on a mismatch instead of throwing. The type must match
        // exactly: an int is refused for a float property.
        const Value* typed = std::any_cast<Value>(&value);
        if (!typed) {
            LogRefusedValue(m_pi.name, FullTypeName<Value>(), value);
            return false;
        }
        // Checked after the type, so a wrong type on a read-only property is logged as a refused
        // value.
        if (!m_pi.setter) {
            LogReadOnly(m_pi.name);
            return false;
        }
        m_pi.setter(object, *typed);
        return true;
    }

private:
    PropertyInfo m_pi;
};

}  // namespace Core::Serialization
