/*
 * Reads mount points out of mountinfo text and finds which of them lie strictly below a folder.
 * fromMountInfo splits the text into lines, takes each line's fifth blank-separated field and
 * decodes its octal escapes. The resulting list is held behind a shared pointer, so copies of a
 * table share one reading. below filters that list through relativeBelow and returns each match as
 * a path relative to the folder.
 */
#include "scan/MountTable.h"

namespace tidwick {

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The n-th blank-separated field of a line, counted from 0.
std::string_view field(std::string_view line, int n)
{
    // The field starts just after the n-th blank. A line with fewer blanks than that has no such
    // field and yields an empty view.
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = line.find(' ', start);
        if (start == std::string_view::npos)
            return {};
        ++start;
    }
    const std::size_t end = line.find(' ', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

} // namespace

std::string decodeMountInfoField(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The check i + 3 < size keeps all three digits inside the text; a shorter or non-octal
        // escape is copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && isOctal(text[i + 1]) && isOctal(text[i + 2])
            && isOctal(text[i + 3])) {
            // Three octal digits make one byte: "\123" gives (1<<6)|(2<<3)|3 = 83.
            decoded.push_back(char(((text[i + 1] - '0') << 6) | ((text[i + 2] - '0') << 3) | (text[i + 3] - '0')));
            i += 3;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

MountTable MountTable::fromMountInfo(std::string_view text)
{
    std::vector<std::string> points;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a trailing newline is still read, and the loop then ends on empty
        // text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string_view point = field(line, 4);
        // Lines too short for a fifth field, or whose fifth field is not an absolute path, are
        // skipped.
        if (!point.empty() && point.front() == '/')
            points.push_back(decodeMountInfoField(point));
    }
    return MountTable(std::move(points));
}

std::optional<std::string_view> relativeBelow(std::string_view folder, std::string_view path)
{
    // Trailing slashes are trimmed, except for "/" itself, so "/home/" matches the same paths as
    // "/home".
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    const std::size_t prefix = folder == "/" ? 1 : folder.size() + 1;
    // The folder itself is excluded, and so is a sibling that only shares a prefix: with folder
    // "/home", "/homes/x" fails the slash check.
    if (path.size() <= prefix || path.substr(0, folder.size()) != folder || path[prefix - 1] != '/')
        return std::nullopt;
    return path.substr(prefix);
}

const std::vector<std::string> &MountTable::mountPoints() const
{
    static const std::vector<std::string> none;
    // A default-constructed table has no list and reads as empty.
    return m_points ? *m_points : none;
}

std::vector<std::string> MountTable::below(std::string_view folder) const
{
    std::vector<std::string> relative;
    for (const std::string &point : mountPoints())
        if (const auto below = relativeBelow(folder, point))
            relative.emplace_back(*below);
    return relative;
}

} // namespace tidwick
