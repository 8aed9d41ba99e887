#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// A text file held open for appending until Close() or destruction, so a log
// that grows by a line per action does not reopen its file each time. Opening
// creates a missing file and keeps what an existing one holds. Lines end with LF.
// What was written reaches the system at Flush or Close, and then survives the
// process being killed.
class TextAppender {
public:
    TextAppender() = default;
    ~TextAppender();
    TextAppender(const TextAppender&) = delete;
    TextAppender& operator=(const TextAppender&) = delete;
    TextAppender(TextAppender&& other) noexcept;
    TextAppender& operator=(TextAppender&& other) noexcept;

    bool Open(const std::string& path);   // closes a file already open first
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Path() const { return m_path; }
    bool Write(std::string_view text);     // false when closed or when the write failed
    bool WriteLine(std::string_view line);
    bool Flush();
    void Close();
private:
    void LogWriteFailure(const char* step);

    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_hasLoggedFailure = false;   // a full disk would otherwise log every action
};
