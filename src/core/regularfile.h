// Reading a file that only may be a regular file: a path can name a device that never ends or a
// named pipe whose open waits for a writer, and it can be swapped for one after any look at it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace quandor {

// The first bytes of the regular file at path, at most limit + 1 of them, so that a caller sees
// a file above its limit; nothing when the path cannot be opened or names no regular file. The
// file is opened without waiting and judged by what was opened, never by a look before.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit);

} // namespace quandor
