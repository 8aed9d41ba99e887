#pragma once

// What the game calls itself wherever the engine needs a name: the window's
// caption, its folder under the user's data and cache folders, the lock file
// in its data folder and the User-Agent of its downloads.
namespace AppIdentity {
inline constexpr const char* WindowTitle = "Mondrake";
inline constexpr const char* FolderName = "mondrake";
inline constexpr const char* LockFileName = "mondrake.lock";
inline constexpr const char* UserAgent = "Mondrake";

// Hands the engine the folder name and the user agent; the window takes its
// title from the platform's options. Runs before anything asks for a folder.
void Apply();
}  // namespace AppIdentity
