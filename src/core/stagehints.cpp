#include "core/stagehints.h"

#include "core/regularfile.h"
#include "core/stagefile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

namespace quandor {

namespace {

constexpr std::size_t MaxStages = MaxStageFileSize / RecordSize;

bool isControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// The code point that begins at text[at], moving at past it; nothing for bytes that are not UTF-8
// (a stray continuation byte, a short or overlong sequence, a surrogate, beyond U+10FFFF).
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at++]);
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3;
        code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < length; ++i) {
        if (at == text.size())
            return std::nullopt;
        const auto next = static_cast<std::uint8_t>(text[at++]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return code;
}

// UTF-8 text without control characters.
bool isCleanText(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto code = nextCodePoint(text, at);
        if (!code || isControl(*code))
            return false;
    }
    return true;
}

// The marks and embeddings that show a text in another order than it is stored.
bool isDirectionControl(char32_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// A clean text without its direction controls, cut after limit characters with an ellipsis.
std::string shownText(std::string_view text, std::size_t limit) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        if (isDirectionControl(*nextCodePoint(text, at)))
            continue;
        if (characters++ == limit) {
            shown += "\xE2\x80\xA6";
            break;
        }
        shown += text.substr(start, at - start);
    }
    return shown;
}

// The one-line form of a text: a control character (a tab, a line break) becomes a space.
std::string oneLine(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return result;
}

// The stage index of a line's number field; nothing for a field that is not a stage's number.
std::optional<std::size_t> stageIndex(std::string_view field) {
    std::size_t number = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, number);
    if (field.empty() || error != std::errc() || stop != end || number < 1 || number > MaxStages)
        return std::nullopt;
    return number - 1;
}

} // namespace

std::string hintFilePath(const std::string& stagePath) {
    return std::filesystem::path(stagePath).replace_extension(".hints").string();
}

std::string encodeHints(const std::vector<StageHint>& hints) {
    std::string text = "# Stage names and hints: NUMBER<TAB>NAME<TAB>HINT, one line a stage\n";
    for (std::size_t i = 0; i < hints.size(); ++i)
        text += std::to_string(i + 1) + '\t' + oneLine(hints[i].name) + '\t' +
                oneLine(hints[i].hint) + '\n';
    return text;
}

std::vector<StageHint> parseHints(std::string_view text) {
    std::vector<StageHint> hints;
    std::vector<bool> given;
    if (text.starts_with("\xEF\xBB\xBF")) // a byte-order mark, as some editors write
        text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) // written on a system that ends lines with CR LF
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t numberEnd = line.find('\t');
        if (numberEnd == std::string_view::npos)
            continue;
        const auto index = stageIndex(line.substr(0, numberEnd));
        std::string_view name = line.substr(numberEnd + 1);
        std::string_view hint;
        if (const std::size_t nameEnd = name.find('\t'); nameEnd != std::string_view::npos) {
            hint = name.substr(nameEnd + 1);
            name = name.substr(0, nameEnd);
        }
        if (!index || !isCleanText(name) || !isCleanText(hint) ||
            (*index < given.size() && given[*index]))
            continue;
        if (*index >= hints.size()) {
            hints.resize(*index + 1);
            given.resize(*index + 1);
        }
        hints[*index] = {shownText(name, MaxHintName), shownText(hint, MaxHintText)};
        given[*index] = true;
    }
    return hints;
}

std::vector<StageHint> readHintFile(const std::string& path) {
    std::optional<std::string> text = readRegularFile(path, MaxHintFileSize);
    if (!text)
        return {};
    if (text->size() > MaxHintFileSize) {
        // Cut to the last whole line, so that no text is read half.
        text->resize(MaxHintFileSize);
        text->resize(text->rfind('\n') + 1);
    }
    return parseHints(*text);
}

} // namespace quandor
