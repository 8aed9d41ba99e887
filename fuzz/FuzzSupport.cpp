/*
 * Gives the process one temporary root, made on first use and removed at normal exit, with the
 * data, package and cache folders below it. ResetFolders points the engine there once, then drops
 * the shared settings store and empties data and cache for each input. SplitParts undoes
 * JoinParts, adding empty parts up to its maximum, and Fail aborts, which a fuzzer records as a
 * crash.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/SettingsStore.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace Fuzz {
namespace {
std::filesystem::path MakeRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "mondrake-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern must be a writable string and holds the real
    // folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("fuzz: no temporary folder");
        std::abort();
    }
    // The folder goes with the process, however it ends short of a crash.
    static const std::string root = pattern;
    // atexit takes a plain function pointer, so the lambda cannot capture and reads the path from
    // a static.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    });
    return pattern;
}

const std::filesystem::path& Root()
{
    static const std::filesystem::path root = MakeRoot();
    return root;
}

void EmptyFolder(const std::filesystem::path& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
}
}  // namespace

std::filesystem::path DataFolder() { return Root() / "data"; }
std::filesystem::path PackageFolder() { return Root() / "package"; }

void Quiet()
{
    static const bool quiet = [] {
        Log::SetEcho(std::getenv("FUZZ_ECHO") != nullptr);
        return true;
    }();
    static_cast<void>(quiet);
}

void ResetFolders()
{
    Quiet();
    static bool pointed = false;
    if (!pointed) {
        pointed = true;
        Folders::SetPersistentDataPath(DataFolder().string());
        Folders::SetPackagePath(PackageFolder().string());
        Folders::SetTemporaryCachePath((Root() / "cache").string());
        // Made once and not emptied by later calls, so files put here stay for the next inputs.
        std::filesystem::create_directories(PackageFolder());
    }
    SettingsStore::ResetShared();
    EmptyFolder(DataFolder());
    EmptyFolder(Root() / "cache");
}

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string Text(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<Bytes> SplitParts(std::span<const std::uint8_t> input, std::size_t maxParts)
{
    std::vector<Bytes> parts;
    std::size_t at = 0;
    while (parts.size() < maxParts && at < input.size()) {
        std::size_t length = 0;
        for (int i = 0; i < 4 && at < input.size(); ++i, ++at) length |= static_cast<std::size_t>(input[at]) << (8 * i);
        // The input 05 00 00 00 61 62 asks for five bytes with two left, so the part gets those
        // two.
        if (length > input.size() - at) length = input.size() - at;
        parts.emplace_back(input.begin() + static_cast<std::ptrdiff_t>(at),
                           input.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    // Pads with empty parts, so callers can index up to maxParts - 1 without a check.
    parts.resize(maxParts);
    return parts;
}

Bytes JoinParts(const std::vector<Bytes>& parts)
{
    Bytes joined;
    for (const Bytes& part : parts) {
        // A part of 300 bytes starts with 2C 01 00 00.
        for (int i = 0; i < 4; ++i) joined.push_back(static_cast<std::uint8_t>(part.size() >> (8 * i)));
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

void Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace Fuzz
