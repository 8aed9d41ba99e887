#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What every harness stands on: a folder of the process's own for the data,
// package and cache folders, the log kept off stderr (a harness provokes errors
// on every input), and one way to pack several files into one input.
namespace Fuzz {

using Bytes = std::vector<std::uint8_t>;

// Keeps the log off stderr; harnesses that touch no files call only this.
void Quiet();

// Called at the start of every input: the first call makes the folders and
// points the engine at them; later calls empty the data and cache folders.
void ResetFolders();
std::filesystem::path DataFolder();
std::filesystem::path PackageFolder();

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::string Text(std::span<const std::uint8_t> bytes);

// Several parts in one input: each part is a 4-byte little-endian length and
// that many bytes; a length past the end takes what is left. The seed writer
// joins parts the same way, so its seeds split back into the files it wrote.
std::vector<Bytes> SplitParts(std::span<const std::uint8_t> input, std::size_t maxParts);
Bytes JoinParts(const std::vector<Bytes>& parts);

// Ends the run as a finding when a property of the code under test does not hold.
[[noreturn]] void Fail(const std::string& what);
inline void Require(bool holds, const std::string& what)
{
    if (!holds) Fail(what);
}

}  // namespace Fuzz
