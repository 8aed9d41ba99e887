#pragma once
#include "src/core/FieldAccessor.h"
#include "src/core/IAccessor.h"
#include "src/core/PropertyAccessor.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Core::Serialization {

// The members of an Owner that it lets be read and written by name, in the
// order it registers them: data members by member pointer, properties by
// getter and (unless read-only) setter.
//
//   static const Accessors<Work>& Members()
//   {
//       static const Accessors<Work> members =
//           Accessors<Work>().Field("imageId", &Work::imageId).Property("Progress", &Work::Progress, &Work::SetProgress);
//       return members;
//   }
template <typename Owner>
class Accessors {
public:
    template <typename Member>
    Accessors&& Field(std::string name, Member Owner::*field) &&
    {
        return std::move(Add(std::make_unique<FieldAccessor<Owner, Member>>(std::move(name), field)));
    }
    template <typename Value>
    Accessors&& Property(std::string name, Value (Owner::*getter)() const, void (Owner::*setter)(Value) = nullptr) &&
    {
        return std::move(Add(std::make_unique<PropertyAccessor<Owner, Value>>(std::move(name), getter, setter)));
    }
    template <typename Value>
    Accessors&& Property(typename PropertyAccessor<Owner, Value>::PropertyInfo info) &&
    {
        return std::move(Add(std::make_unique<PropertyAccessor<Owner, Value>>(std::move(info))));
    }

    // The member registered under name; null, and logged, for a name none has.
    const IAccessor<Owner>* Find(std::string_view name) const
    {
        for (const auto& accessor : m_accessors)
            if (accessor->Name() == name) return accessor.get();
        LogUnknownMember(name);
        return nullptr;
    }
    const std::vector<std::unique_ptr<IAccessor<Owner>>>& All() const { return m_accessors; }

private:
    Accessors& Add(std::unique_ptr<IAccessor<Owner>> accessor)
    {
        m_accessors.push_back(std::move(accessor));
        return *this;
    }

    std::vector<std::unique_ptr<IAccessor<Owner>>> m_accessors;
};

}  // namespace Core::Serialization
