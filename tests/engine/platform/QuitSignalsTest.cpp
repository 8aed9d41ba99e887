/*
 * Checks that quit signals are noted for polling instead of ending the process, and that a second
 * one, raised before the first is cleared, ends it.
 */
#include "engine/platform/QuitSignals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

TEST(QuitSignals, TermIntAndHupAreNotedForTheLoopInsteadOfEndingTheProcess)
{
    QuitSignals::Install();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_EQ(QuitSignals::Received(), 0);
        std::raise(signal);
        EXPECT_EQ(QuitSignals::Received(), signal);
        QuitSignals::Clear();
    }
    QuitSignals::Uninstall();
}

TEST(QuitSignals, ASecondSignalWhileTheFirstIsPendingEndsTheProcess)
{
    // The second signal has to kill, so a child takes it. Exit code 2 means the first was not
    // noted, 3 that the second was survived.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QuitSignals::Install();
        std::raise(SIGTERM);
        if (QuitSignals::Received() != SIGTERM) _exit(2);
        std::raise(SIGTERM);   // a game stuck in its pause
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}
