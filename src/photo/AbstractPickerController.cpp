/*
 * Each operation logs the same warning and returns at once; the init callback is not called and no
 * event is raised.
 */
#include "src/photo/AbstractPickerController.h"

#include "src/core/DebugLogger.h"

namespace {
constexpr const char* Unsupported = "Current platform not supported";
}  // namespace

void PickerUnsupported::Init(std::function<void(bool)> /*onInit*/) { DebugLogger::LogWarning(Unsupported); }

void PickerUnsupported::OpenGallery() { DebugLogger::LogWarning(Unsupported); }

void PickerUnsupported::GetAllGalleryImagePaths() { DebugLogger::LogWarning(Unsupported); }
