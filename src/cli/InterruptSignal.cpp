#include "cli/InterruptSignal.h"

#include <csignal>

namespace {
// Only a lock-free flag may be touched from a signal handler.
volatile std::sig_atomic_t interrupted = 0;
} // namespace

void InterruptSignal::handle(int)
{
    interrupted = 1;
}

void InterruptSignal::install()
{
    struct sigaction action = {};
    action.sa_handler = &InterruptSignal::handle;
    sigemptyset(&action.sa_mask);
    // Blocking writes to a port go on; the default comes back for a second Ctrl+C.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

bool InterruptSignal::pending()
{
    return interrupted != 0;
}
