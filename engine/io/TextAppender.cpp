#include "engine/io/TextAppender.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <system_error>
#include <utility>

TextAppender::~TextAppender() { Close(); }

TextAppender::TextAppender(TextAppender&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr)),
      m_path(std::move(other.m_path)),
      m_hasLoggedFailure(std::exchange(other.m_hasLoggedFailure, false))
{
}

TextAppender& TextAppender::operator=(TextAppender&& other) noexcept
{
    if (this != &other) {
        Close();
        m_file = std::exchange(other.m_file, nullptr);
        m_path = std::move(other.m_path);
        m_hasLoggedFailure = std::exchange(other.m_hasLoggedFailure, false);
    }
    return *this;
}

bool TextAppender::Open(const std::string& path)
{
    Close();
    m_path = path;
    m_hasLoggedFailure = false;
    m_file = std::fopen(path.c_str(), "ab");
    if (m_file == nullptr) {
        const int error = errno;
        Log::Error("io: cannot open \"" + path + "\" for appending (" + std::generic_category().message(error) + "); nothing will be written to it");
        return false;
    }
    return true;
}

bool TextAppender::Write(std::string_view text)
{
    if (m_file == nullptr) return false;
    if (text.empty()) return true;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) {
        LogWriteFailure("write");
        return false;
    }
    return true;
}

bool TextAppender::WriteLine(std::string_view line) { return Write(line) && Write("\n"); }

bool TextAppender::Flush()
{
    if (m_file == nullptr) return false;
    if (std::fflush(m_file) != 0) {
        LogWriteFailure("flush");
        return false;
    }
    return true;
}

void TextAppender::Close()
{
    if (m_file == nullptr) return;
    if (std::fclose(m_file) != 0) LogWriteFailure("close");
    m_file = nullptr;
}

void TextAppender::LogWriteFailure(const char* step)
{
    const int error = errno;
    if (m_hasLoggedFailure) return;
    m_hasLoggedFailure = true;
    Log::Error("io: " + std::string(step) + " of \"" + m_path + "\" failed (" + std::generic_category().message(error) +
               "); lines appended since the last flush may be lost");
}
