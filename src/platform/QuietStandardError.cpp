/*
 * Swaps the descriptor rather than the stdio stream, so writes that bypass stdio are silenced too,
 * and puts the saved duplicate back at the end.
 */
#include "platform/QuietStandardError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

QuietStandardError::QuietStandardError() : saved(dup(STDERR_FILENO)) {
    // Text buffered before the switch still belongs to the real standard error.
    std::fflush(stderr);
#ifdef _WIN32
    int sink = open("NUL", O_WRONLY);
#else
    int sink = open("/dev/null", O_WRONLY);
#endif
    if (sink >= 0) {
        dup2(sink, STDERR_FILENO);
        close(sink);
    }
}

QuietStandardError::~QuietStandardError() {
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}
