/*
 * Turns three termination signals into a flag that the main loop polls. Install points them at one
 * handler and saves the actions set before, the handler stores the signal's number, and Received
 * reads it until Clear sets it back to 0.
 */
#include "engine/platform/QuitSignals.h"

#include <csignal>
#include <cstddef>
#include <iterator>

namespace {
constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t s_received = 0;
bool s_installed = false;
struct sigaction s_previous[std::size(Signals)];

void OnSignal(int signal)
{
    if (s_received != 0) {
        // Only async-signal-safe calls here.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so the raised one is delivered, with
        // the default action, as soon as this returns.
        std::raise(signal);
        return;
    }
    s_received = signal;
}
}  // namespace

void QuitSignals::Install()
{
    // A second Install would save OnSignal itself as the previous handler, and Uninstall could
    // then no longer restore the real one.
    if (s_installed) return;
    s_installed = true;
    s_received = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;   // a sleep or a read in progress goes on; the loop looks next frame
    for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &action, &s_previous[i]);
}

void QuitSignals::Uninstall()
{
    if (!s_installed) return;
    s_installed = false;
    for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &s_previous[i], nullptr);
}

int QuitSignals::Received() { return s_received; }

void QuitSignals::Clear() { s_received = 0; }
