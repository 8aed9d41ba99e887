#pragma once
#include <string>
#include <string_view>

// The full name of a type as the game names scene objects after it: its
// namespaces joined to the class name with dots ("shop.Basket"), or the class
// name alone at global scope. Read from the compiler's own function signature,
// so it needs no registration.
template <typename T>
std::string FullTypeName()
{
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    const std::size_t start = signature.find(marker) + marker.size();
    const std::size_t end = signature.find_first_of(";]", start);
    const std::string_view spelled = signature.substr(start, end - start);
    std::string name;
    for (std::size_t i = 0; i < spelled.size(); ++i) {
        if (spelled[i] == ':' && i + 1 < spelled.size() && spelled[i + 1] == ':') {
            name.push_back('.');
            ++i;
        } else {
            name.push_back(spelled[i]);
        }
    }
    return name;
}
