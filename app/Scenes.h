#pragma once

// The scenes of the game, as an engine editor would hold them.
namespace Scenes {
// The first scene: the persistent root object with MainManager and the
// single-instance services it starts. Loaded once per run, never again.
inline constexpr const char* First = "Init";
inline constexpr const char* Library = "LibraryScene";
inline constexpr const char* Workbook2D = "2DScene";
inline constexpr const char* Game3D = "3DScene";

// The packaged localisation document, relative to the package folder.
inline constexpr const char* LocalizationDocument = "/localisation/localization.xml";

// Registers every scene builder by name. Safe to call again (a new run, tests).
void RegisterScenes();

// Starts reading the first scene's filter tiles and its sound clips (each
// checked whole) on threads of their own, while the platform starts: the first
// scene takes them from there where it would have read them, with what their
// reading logged, or reads them itself when nothing was started.
void ReadFirstSceneFilesAhead();
}  // namespace Scenes
