#pragma once

// SIGTERM, SIGINT and SIGHUP taken as a request to quit. The handler only
// notes the signal; the frame loop sees it at its next frame and quits the
// way closing the window does, through pause. A second signal while the
// first is still pending ends the process at once (a game stuck in its pause
// can still be stopped).
class QuitSignals {
public:
    // Installs the handlers; Uninstall puts the previous ones back.
    static void Install();
    static void Uninstall();
    // The signal received since the last Clear, 0 when none.
    static int Received();
    static void Clear();
};
