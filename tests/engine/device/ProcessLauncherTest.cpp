/*
 * Starts real child processes from small shell scripts written to a temporary folder, first
 * through the launcher itself and then through the URL opener and share intent built with such a
 * script as their opener. Children run on their own, so the tests wait in steps of 10 ms, at most
 * 1000 times or about ten seconds. They wait either for a file the script writes or for the
 * frame's poll hook to collect the ended child.
 */
#include "engine/device/ProcessLauncher.h"

#include "engine/core/FrameHooks.h"
#include "engine/device/DesktopShareIntent.h"
#include "engine/device/DesktopUrlOpener.h"

#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {
// A stand-in for xdg-open that writes its argument count and arguments, one a
// line, next to itself, renaming the file into place so it is never read half done.
std::string MakeFakeOpener(const TempDir& dir)
{
    const std::filesystem::path script = dir / "fake-opener";
    // The script names its output after its own path, which is how WaitForOutput finds it. The
    // argument count comes first, so an argument split in two would show even if the joined text
    // looked right.
    WriteTextFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
    // The script is started as a program, so it needs the execute permission that writing a text
    // file does not normally give.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script.string();
}

// The opener runs on its own; give it a generous while to finish.
std::string WaitForOutput(const std::string& opener)
{
    const std::filesystem::path output = opener + ".out";
    // Existence is enough to wait for, because the script renames a finished file into place.
    for (int tries = 0; tries < 1000 && !std::filesystem::exists(output); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadTextFile(output);
}
}  // namespace

TEST(ProcessLauncher, AProgramThatIsNotThereIsALoggedFailure)
{
    QuietLog log;
    EXPECT_FALSE(ProcessLauncher::Start({"mondrake-no-such-program"}));
    // An empty command has no program to start and is refused with a logged error as well, which
    // makes two errors in all.
    EXPECT_FALSE(ProcessLauncher::Start({}));
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("mondrake-no-such-program"));
}

TEST(ProcessLauncher, AnEndedChildIsReapedInThePollStepWithItsExitStatusAndItsOutputGoesNowhere)
{
    TempDir dir;
    const std::filesystem::path script = dir / "chatty";
    // Where its output would go, then a failure in the way of a desktop opener with no browser to ask.
    WriteTextFile(script, "#!/bin/sh\nout=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
                          "printf '%s\\n%s\\n' \"$out\" \"$err\" > \"$0.out.tmp\" && mv \"$0.out.tmp\" \"$0.out\"\n"
                          "for i in 1 2 3 4 5 6 7; do echo \"no browser $i\" >&2; done\nexit 3\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::vector<int> statuses;
    ASSERT_TRUE(ProcessLauncher::Start({script.string()}, [&statuses](int status) { statuses.push_back(status); }));
    // The count belongs to the launcher as a whole, so a child still counted from an earlier test
    // would show up here.
    EXPECT_EQ(ProcessLauncher::RunningCount(), 1);
    // The poll hook has to run in the loop: the exit status is delivered there, and sleeping alone
    // would never fill the vector.
    for (int tries = 0; tries < 1000 && statuses.empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        FrameHooks::Run(FramePhase::Poll);
    }
    // One call with the plain exit code. The raw wait status on Linux would be 3 * 256 = 768.
    EXPECT_EQ(statuses, std::vector<int>{3});
    EXPECT_EQ(ProcessLauncher::RunningCount(), 0);   // no dead child left behind
    // No waiting is needed: the script puts this file in place before it exits, and its exit has
    // been seen.
    EXPECT_EQ(ReadTextFile(script.string() + ".out"), "/dev/null\n/dev/null\n");
}

TEST(DesktopUrlOpener, AnOpenerThatGivesUpIsOneLoggedLineAndOneFailure)
{
    TempDir dir;
    const std::filesystem::path script = dir / "no-browser";
    WriteTextFile(script, "#!/bin/sh\necho \"$1: not found\" >&2\nexit 3\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    DesktopUrlOpener urls(script.string());
    QuietLog log;
    int failures = 0;
    // Open succeeds because the script does start. That it gave up is known only later, from its
    // exit status, and reported through the callback.
    ASSERT_TRUE(urls.Open("https://example.test/terms", [&failures] { ++failures; }));
    for (int tries = 0; tries < 1000 && ProcessLauncher::RunningCount() > 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        FrameHooks::Run(FramePhase::Poll);
    }
    EXPECT_EQ(failures, 1);
    // The script's own message on stderr must not add to the log, and the failure itself is logged
    // just once.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("https://example.test/terms"));

    // An opener that is not there fails at once.
    DesktopUrlOpener missing("mondrake-no-such-program");
    // Here the start itself fails, so Open returns false and has already called the callback by
    // then: the count goes from 1 to 2 without a poll.
    EXPECT_FALSE(missing.Open("https://example.test/terms", [&failures] { ++failures; }));
    EXPECT_EQ(failures, 2);
}

TEST(DesktopUrlOpener, TheAddressReachesTheOpenerAsOneUntouchedArgument)
{
    TempDir dir;
    const std::string opener = MakeFakeOpener(dir);
    // Everything a shell would act on: spaces, quotes, a command, a separator, a variable.
    const std::string url = "https://example.test/a b?q='x'&r=\"$(touch " + (dir / "pwned").string() + ")\";echo $HOME";
    DesktopUrlOpener urls(opener);
    ASSERT_TRUE(urls.Open(url, nullptr));
    // A leading 1 means the spaces and quotes did not split the address.
    EXPECT_EQ(WaitForOutput(opener), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(DesktopUrlOpener, RefusesWhatTheOpenerWouldTakeForAnOption)
{
    DesktopUrlOpener urls("mondrake-no-such-program");   // refused before anything is started
    QuietLog log;
    EXPECT_FALSE(urls.Open("--help", nullptr));
    EXPECT_FALSE(urls.Open("", nullptr));
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(DesktopShareIntent, HandsTheSharedFileToTheOpenerAsAnAbsolutePath)
{
    TempDir dir;
    const std::string opener = MakeFakeOpener(dir);
    // The first argument lists the apps that count as installed. The second is the opener that
    // receives the file.
    DesktopShareIntent share({"com.instagram.android"}, opener);
    EXPECT_TRUE(share.IsAppInstalled("com.instagram.android"));
    EXPECT_FALSE(share.IsAppInstalled("com.facebook.katana"));

    const std::filesystem::path previous = std::filesystem::current_path();
    // The file name is relative and starts with a dash. Made absolute against this folder it
    // starts with a slash, so the opener cannot take it for an option. The file is never created,
    // so the path has to be built without it.
    std::filesystem::current_path(dir.Path());
    const bool sent = share.Send({"Look at this", "-export.jpg", "image/jpeg", ""});
    // Restored before the assertion, because a failed ASSERT leaves the test at once and later
    // tests would run in the temporary folder.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(sent);
    EXPECT_EQ(WaitForOutput(opener), "1\n" + (dir / "-export.jpg").string() + "\n");

    QuietLog log;
    // With text but no file there is nothing to hand to an opener, so the send is refused.
    EXPECT_FALSE(share.Send({"Text only", "", "image/jpeg", ""}));
}
