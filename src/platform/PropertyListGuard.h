#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace tidwick {

// Checks made on a property list's raw bytes before libplist sees them:
// libplist recurses once per nesting level (deep nesting overflows the stack)
// and asserts when a string or key holds a NUL. Each check errs on the side
// of refusing; what it refuses reads as a malformed property list.

// A binary property list whose object references, followed from the root
// without recursion, form no cycle, nest no deeper than `maxDepth` below the
// root, expand to a tree of bounded size (shared objects are copied once per
// reference) and reach no string holding a NUL.
bool isSafeBinaryPropertyList(QByteArrayView data, int maxDepth);

// An XML property list whose elements nest no deeper than `maxDepth` + 2
// (the plist element and a value inside the deepest container), whose
// markup the check can account for, and that holds no NUL, raw or as a
// character reference.
bool isSafeXmlPropertyList(QByteArrayView data, int maxDepth);

// The seconds of a binary property list whose root object is a date, as
// libplist writes a lone date node: libplist hands dates out only as 32-bit
// seconds, which wrap outside December 1932 to January 2069.
std::optional<double> binaryRootDate(QByteArrayView data);

// A binary property list holding one date, `seconds` after 2001-01-01 UTC.
QByteArray binaryDatePropertyList(double seconds);

} // namespace tidwick
