#pragma once
#include <string>
#include <vector>

#include "engine/io/TextAppender.h"
#include "src/data/HistoryStep.h"

// The replay log of a 2D work: its steps in memory and its ".his" file, one
// line per step, held open for appending while the work is open. Every
// appended step is flushed at once, so a killed app loses no step it recorded.
class History {
public:
    // Reads the log when it exists (lines that do not parse lose only their
    // bad cells; an unended last line, which a kill cut short, is dropped and
    // cut from the file), then holds it open for appending, creating it when
    // missing. False when the log could not be read (too large for a log, or
    // not a file) or opened; the steps are then kept in memory only, and an
    // unreadable file is left as it is.
    bool Init(const std::string& fileName);
    // False when the line did not reach the file (the step is still kept in memory).
    bool AddStep(HistoryStep step);
    // Many steps at once (a log rebuilt or moved out of an old record), flushed once at the end.
    bool AddSteps(std::vector<HistoryStep> steps);
    // Makes everything appended so far complete on disk.
    bool Save();
    void Close();
    // In memory only; the file keeps the recorded order.
    void Shuffle();

    bool IsOpen() const { return m_streamWriter.IsOpen(); }
    const std::string& FileName() const { return m_fileName; }

    std::vector<HistoryStep> Steps;

private:
    bool ReadLog();

    std::string m_fileName;
    TextAppender m_streamWriter;
};
