#pragma once
#include <memory>
#include <string>

class Texture2D;

// The number pictures of the cubes ("Textures/Black/12", "Textures/Grey/3"),
// read from the package folder once each and shared for the rest of the run.
class NumberTextures {
public:
    // None for an empty name, and for a picture the package does not have.
    static std::shared_ptr<Texture2D> Get(const std::string& name);
};
