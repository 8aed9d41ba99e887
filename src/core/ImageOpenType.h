#pragma once
#include <cstdint>

// How a picture is opened; travels with every opening.
enum class ImageOpenType : std::int32_t {
    New = 0,         // the first start of a picture
    Continued = 1,   // a saved work is continued
    Reopened = 2,    // a fresh work on a picture that already has a save
};
