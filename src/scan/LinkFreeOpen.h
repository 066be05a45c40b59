#pragma once

#include <string>
#include <string_view>

namespace tidwick {

// Opens the absolute `path` with `flags` only when no component of it is a
// symbolic link, so the path as written is the one the kernel knows for the
// descriptor and nothing needs to ask it (/proc/self/fd). Returns -1 with
// errno ELOOP when a link may be in the way, when the path is not spelled
// plainly (see isPlainAbsolutePath) or when the kernel cannot tell: the
// caller then opens it as it would have anyway. Other errors are the open's.
int openWithoutLinks(const std::string &path, int flags);

// Opens `path` with `flags`, without links when it can (openWithoutLinks)
// and as an ordinary open otherwise; `noLinks` tells which, so a caller
// knows whether the path is the folder's real path.
int openTellingLinks(const std::string &path, int flags, bool &noLinks);

// Absolute, without empty, "." or ".." components and without a trailing
// slash: spelled as the kernel spells an open folder's path.
bool isPlainAbsolutePath(std::string_view path);

} // namespace tidwick
