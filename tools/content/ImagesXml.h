#pragma once
#include "tools/content/CatalogueList.h"

#include <string>
#include <vector>

// The catalogue document "images.xml" as the game writes its own copy: the
// declaration line, one element per line, nested elements indented, LF line ends.
std::string WriteImagesXml(int version, const std::vector<CatalogueEntry>& entries);
