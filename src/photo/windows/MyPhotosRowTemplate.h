#pragma once

class GameObject;

// The photos grid's row template ("my_photos_row"): two photo tiles on the
// picture tile's card, each with the new-photo sign for the first entry.
class MyPhotosRowTemplate {
public:
    static constexpr const char* Name = "my_photos_row";

    static void Register();
    static void Build(GameObject& root);
};
