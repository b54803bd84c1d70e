// The names and hints of a stage file's stages, kept in a small UTF-8 text file beside it: the
// stage file has no room for them. The hint file is a help, never a need: reading it cannot fail
// a play, it only gives what it holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quandor {

struct StageHint {
    std::string name;
    std::string hint;

    bool operator==(const StageHint&) const = default;
};

// The largest hint file read; a longer one is read up to its last whole line within the limit.
constexpr std::size_t MaxHintFileSize = 1024 * 1024;

// The most characters of a name and of a hint kept: the pack's are far shorter, and a box with
// longer texts would not fit on the screen.
constexpr std::size_t MaxHintName = 40;
constexpr std::size_t MaxHintText = 400;

// The hint file of a stage file: the same path with the extension ".hints".
std::string hintFilePath(const std::string& stagePath);

// The text of a hint file: a comment line, then one line a stage, "NUMBER<TAB>NAME<TAB>HINT",
// numbered from 1. A tab, a line break or another control character in a text becomes a space.
std::string encodeHints(const std::vector<StageHint>& hints);

// Index i holds the name and hint of stage i + 1; a stage without a good line has empty texts.
// Comment lines ('#') and blank lines are skipped, and so is a damaged line: one with a number
// that is not 1 to the most stages a stage file holds, a control character, or bytes that are not
// UTF-8. Of two lines for one stage the first counts. A line without a second tab is a name alone.
// A byte-order mark at the start is passed over. The characters that turn the direction of text
// are dropped, so that a text shows as it is stored; a name or a hint above its most characters is
// cut there and ends with "…".
std::vector<StageHint> parseHints(std::string_view text);

// parseHints of the file at path; nothing when it is missing, not a regular file or unreadable.
std::vector<StageHint> readHintFile(const std::string& path);

} // namespace quandor
