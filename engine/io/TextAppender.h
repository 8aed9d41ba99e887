#pragma once
#include <string>
#include <string_view>

// A text file held open for appending until Close() or destruction, so a log
// that grows by a line per action does not reopen its file each time. Opening
// creates a missing file and keeps what an existing one holds. Lines end with LF.
// Nothing is buffered: every Write goes to the system at once, and WriteLine
// hands the line together with its end over in a single write, so a killed
// process leaves whole lines behind, at most the very last one cut short.
class TextAppender {
public:
    // What Open does with a file whose last line has no end (LF or CR), as a write cut off by a kill leaves it.
    enum class PartialLine { Keep, Cut };

    TextAppender() = default;
    ~TextAppender();
    TextAppender(const TextAppender&) = delete;
    TextAppender& operator=(const TextAppender&) = delete;
    TextAppender(TextAppender&& other) noexcept;
    TextAppender& operator=(TextAppender&& other) noexcept;

    // Closes a file already open first. With PartialLine::Cut an unended last
    // line is cut away (logged), so the next line starts a line of its own.
    bool Open(const std::string& path, PartialLine partialLine = PartialLine::Keep);
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    bool Write(std::string_view text);     // false when closed or when the write failed
    bool WriteLine(std::string_view line);
    // Writes are not buffered; false when one failed since the last Flush.
    bool Flush();
    void Close();
private:
    bool WriteAll(std::string_view bytes);
    void CutPartialLastLine();
    void LogWriteFailure(const char* step, int error);

    int m_fd = -1;
    std::string m_path;
    bool m_writeFailed = false;        // since the last Flush
    bool m_hasLoggedFailure = false;   // a full disk would otherwise log every action
};
