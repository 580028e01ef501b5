#pragma once
// Reader of the localized string files: one `"key" = "value";` pair per line.
#include <map>
#include <string>

namespace vx {

class StringFileReader {
public:
    using Table = std::map<std::string, std::string>;

    // Adds the pairs of `bytes` to `table`, replacing values of keys already there.
    // `fileName` only names the file in log lines.
    static void read(const std::string& bytes, Table& table, const std::string& fileName);
};

}  // namespace vx
