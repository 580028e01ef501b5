/*
 * Splits the text into lines, cuts each at its first '=', strips the quoting from both halves and
 * stores the pair in the caller's table. Lines without '=' are skipped, and when a key repeats,
 * the later line wins.
 */
#include "services/StringFileReader.h"

#include <utf8cpp/utf8.h>

#include <vector>

#include "data/DataUtils.h"
#include "engine/Log.h"

namespace vx {
namespace {

void trimBoth(std::string& s, const char* chars) {
    const std::size_t first = s.find_first_not_of(chars);
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    // The tail goes first; erasing the front first would shift the text.
    s.erase(s.find_last_not_of(chars) + 1);
    s.erase(0, first);
}

void trimLeading(std::string& s, char c) {
    s.erase(0, s.find_first_not_of(c) == std::string::npos ? s.size() : s.find_first_not_of(c));
}

void trimTrailing(std::string& s, char c) {
    const std::size_t last = s.find_last_not_of(c);
    s.erase(last == std::string::npos ? 0 : last + 1);
}

void replaceEscapedLineFeeds(std::string& s) {
    std::size_t at = 0;
    while ((at = s.find("\\n", at)) != std::string::npos) {
        s.replace(at, 2, "\n");
        // The two characters became one, so the search continues right after the new line feed.
        at += 1;
    }
}

}  // namespace

void StringFileReader::read(const std::string& bytes, Table& table, const std::string& fileName) {
    if (bytes.empty()) return;
    // The files end with one byte that is not part of the text.
    std::string text = bytes.substr(0, bytes.size() - 1);
    // A byte-order mark would become part of the first key.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    const std::vector<std::string> lines = split(text, '\n');
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        // A comment mark anywhere drops the whole line, even inside a value.
        if (line.find("/*") != std::string::npos || line.find("//") != std::string::npos) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;

        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        trimBoth(key, " \t");
        trimBoth(value, " \t");
        trimLeading(key, '"');
        trimTrailing(key, '"');
        trimLeading(value, '"');
        // The order matters, as each step uncovers the next character: "b";\r loses the carriage
        // return, then the semicolon, then the quote, leaving b.
        trimTrailing(value, '\r');
        trimTrailing(value, ';');
        trimTrailing(value, '"');
        replaceEscapedLineFeeds(value);

        // Right-to-left text is stored reversed for the left-to-right label layout.
        try {
            if (isUtf8StringContainsArabicSymbols(value)) value = getReversedUtf8String(value);
        } catch (const utf8::exception&) {
            engine::log("StringFileReader: %s line %zu is not valid UTF-8; value kept as it is", fileName.c_str(),
                        index + 1);
        }
        table[key] = value;
    }
}

}  // namespace vx
