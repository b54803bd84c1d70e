/*
 * Opens the path first and checks the open descriptor afterwards, so the file judged is the one
 * read. Each path after a successful open reaches the single close.
 */
#include "core/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quandor {

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit) {
    // The system's own calls: the standard library has no open that returns at once on a pipe.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<std::string> bytes;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        // With a limit of 100 the buffer holds 101 bytes, so a result of 101 tells the caller the
        // file is too large.
        bytes.emplace(limit + 1, '\0');
        std::size_t got = 0;
        while (got < bytes->size()) {
            const ssize_t read = ::read(fd, bytes->data() + got, bytes->size() - got);
            // A signal interrupted the call before any byte came; got is unchanged, so the same
            // read is repeated.
            if (read < 0 && errno == EINTR)
                continue;
            if (read < 0) {
                bytes.reset();
                break;
            }
            if (read == 0)
                break;
            got += static_cast<std::size_t>(read);
        }
        if (bytes)
            bytes->resize(got);
    }
    close(fd);
    return bytes;
}

} // namespace quandor
