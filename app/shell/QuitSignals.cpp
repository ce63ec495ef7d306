/*
 * Turns SIGTERM, SIGINT and SIGHUP into an exit of the Qt event loop. The handler only writes a
 * byte into a socket pair; a notifier on the other end reads it in the event loop and calls
 * exit(0). The destructor restores the default handlers before closing the sockets.
 */
#include "shell/QuitSignals.h"

#include <QCoreApplication>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Written only by the signal handler; a socket write is async-signal-safe.
volatile sig_atomic_t writeEnd = -1;

void onQuitSignal(int)
{
    const char byte = 1;
    if (writeEnd >= 0)
        [[maybe_unused]] const ssize_t n = ::write(writeEnd, &byte, 1);
}
} // namespace

QuitSignals::QuitSignals(QObject *parent) : QObject(parent)
{
    // If the pair cannot be made, no handler is installed and the signals keep their defaults.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        return;
    writeEnd = fds[0];
    notifier = std::make_unique<QSocketNotifier>(fds[1], QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // Drains every pending byte, so several signals give a single exit. The socket is
        // non-blocking, so the loop ends when it is empty.
        while (::read(fds[1], buffer, sizeof buffer) > 0) {
        }
        // Not quit(): that closes the window first, and the window asks before cancelling a running job.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    writeEnd = -1;
    notifier.reset();
    for (const int fd : fds)
        if (fd >= 0)
            ::close(fd);
}
