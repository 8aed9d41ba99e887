/*
 * Gives a test its own folder on disk, and reads and writes whole text files in binary mode, so
 * line ends stay as given.
 */
#include "tests/support/TempDir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

TempDir::TempDir()
{
    std::random_device device;
    for (;;) {
        m_path = std::filesystem::temp_directory_path() / ("mondrake-test-" + std::to_string(device()));
        std::error_code error;
        // True only when the folder was newly made, so a number already in use leads to another
        // draw.
        if (std::filesystem::create_directories(m_path, error)) break;
    }
}

TempDir::~TempDir()
{
    // Errors go into a code because a destructor must not throw.
    std::error_code error;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(m_path, error);
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
