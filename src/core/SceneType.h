#pragma once
#include <cstdint>

// What kind of scene a scene component runs.
enum class SceneType : std::int32_t { Undefined = 0, Menu = 1, Workbook = 2, Game = 3 };
