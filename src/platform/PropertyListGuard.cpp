/*
 * Screens raw property-list bytes before a parser sees them, in both the binary and the XML form,
 * and also writes and reads back a binary list holding one date. The binary path reads the fixed
 * trailer into a BinaryLayout. BinaryWalk then follows object references from the root with an
 * explicit stack of Frames instead of recursion. readObject sizes each object, and Visit records
 * let an object be parsed only once while its height and cost are still charged at every
 * reference. The XML path refuses NULs, raw or as character references, then XmlWalk tracks open
 * element names on a stack and refuses any markup it cannot account for.
 */
#include "platform/PropertyListGuard.h"

#include <QtEndian>
#include <cstring>
#include <vector>

namespace tidwick {

namespace {

// ---- Binary property lists -------------------------------------------------

constexpr char binaryMagic[] = "bplist00";
// The eight magic bytes, which is also the lowest offset an object may start at.
constexpr quint64 headerSize = 8;
constexpr quint64 trailerSize = 32;
// Every object costs this much, and data and strings add their payload. Because a shared object is
// charged again at each reference, 1000 references to one 1 MiB data object add up to more than
// 1000 MiB, which is past maxExpandedCost, so the file is refused.
constexpr quint64 nodeCost = 64;                    // what one parsed node costs, roughly
constexpr quint64 maxExpandedCost = 256ull << 20;  // bytes the parsed tree may take

// Folds `size` bytes in, most significant first. Bytes 0x01 0x02 give 258, and a size of 0 gives
// 0. Callers pass sizes from 1 to 8, so the result fits in 64 bits.
quint64 readBigEndian(const uchar *bytes, unsigned size)
{
    quint64 value = 0;
    for (unsigned i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Trailer fields plus a pointer into the caller's bytes, which must outlive the layout. readLayout
// guarantees the whole offset table lies between tableOffset and the trailer.
struct BinaryLayout {
    const uchar *bytes = nullptr;
    unsigned offsetSize = 0;
    unsigned refSize = 0;
    quint64 objectCount = 0;
    quint64 root = 0;
    quint64 tableOffset = 0;  // objects lie in [headerSize, tableOffset)

    std::optional<quint64> objectOffset(quint64 index) const
    {
        // An index past the table is refused before anything is read.
        if (index >= objectCount)
            return std::nullopt;
        // This read stays in bounds because readLayout checked that objectCount entries of
        // offsetSize bytes fit before the trailer.
        const quint64 offset = readBigEndian(bytes + tableOffset + index * offsetSize, offsetSize);
        // Checking that the offset is below tableOffset guarantees the object's marker byte lies
        // inside the data, so readObject may read it without a further check.
        if (offset < headerSize || offset >= tableOffset)
            return std::nullopt;
        return offset;
    }
};

// Trailer bytes 6 and 7 hold the offset and reference widths, 8 to 15 the object count, 16 to 23
// the root and 24 to 31 the table offset, all big-endian.
std::optional<BinaryLayout> readLayout(QByteArrayView data)
{
    const quint64 size = quint64(data.size());
    if (size < headerSize + trailerSize || std::memcmp(data.data(), binaryMagic, headerSize) != 0)
        return std::nullopt;
    BinaryLayout layout;
    layout.bytes = reinterpret_cast<const uchar *>(data.data());
    const uchar *trailer = layout.bytes + size - trailerSize;
    layout.offsetSize = trailer[6];
    layout.refSize = trailer[7];
    layout.objectCount = readBigEndian(trailer + 8, 8);
    layout.root = readBigEndian(trailer + 16, 8);
    layout.tableOffset = readBigEndian(trailer + 24, 8);
    const quint64 trailerStart = size - trailerSize;
    // The last test is written as a division so that objectCount times offsetSize cannot overflow.
    // Together with the others, it keeps every table entry inside the file.
    if (layout.offsetSize < 1 || layout.offsetSize > 8 || layout.refSize < 1 || layout.refSize > 8
        || layout.objectCount == 0 || layout.root >= layout.objectCount
        || layout.tableOffset <= headerSize || layout.tableOffset >= trailerStart
        || layout.objectCount > (trailerStart - layout.tableOffset) / layout.offsetSize)
        return std::nullopt;
    return layout;
}

// One object as far as the walk needs it: where its references are, how
// many, and what its node copies.
struct ObjectShape {
    quint64 refsStart = 0;
    quint64 refCount = 0;  // a dictionary's keys and values together
    // Starts at the base node cost; the cases for data and strings add their payload on top.
    quint64 cost = nodeCost;
};

// The count after a marker: its low nibble, or an integer object after it.
std::optional<quint64> readCount(const BinaryLayout &layout, quint64 &at, unsigned nibble)
{
    // A low nibble below 0xF is the count itself. 0xF means an integer object follows, with marker
    // 0x1n and 2^n bytes, where n may be 0 to 3. For example, 0x5F 0x11 0x01 0x00 gives n = 1, a
    // 2-byte size and a count of 256, and `at` ends past those bytes.
    if (nibble != 0xF)
        return nibble;
    if (at >= layout.tableOffset || (layout.bytes[at] & 0xF0) != 0x10 || (layout.bytes[at] & 0x0F) > 3)
        return std::nullopt;
    const unsigned size = 1u << (layout.bytes[at] & 0x0F);
    ++at;
    if (layout.tableOffset - at < size)
        return std::nullopt;
    const quint64 count = readBigEndian(layout.bytes + at, size);
    at += size;
    return count;
}

// Tests whether `count` units of `unit` bytes fit between `at` and the table. Dividing the room,
// rather than multiplying the count, cannot overflow. The test on `at` comes first so that the
// subtraction cannot wrap.
bool fitsBefore(const BinaryLayout &layout, quint64 at, quint64 count, quint64 unit)
{
    return at <= layout.tableOffset && count <= (layout.tableOffset - at) / unit;
}

// Looks at two-byte units, and a unit is NUL only when both of its bytes are zero. The caller must
// already have checked that 2 * count bytes fit.
bool hasNulUnit(const uchar *units, quint64 count)
{
    for (quint64 i = 0; i < count; ++i)
        if (units[2 * i] == 0 && units[2 * i + 1] == 0)
            return true;
    return false;
}

std::optional<ObjectShape> readObject(const BinaryLayout &layout, quint64 offset)
{
    const unsigned marker = layout.bytes[offset];
    const unsigned type = marker >> 4;
    quint64 at = offset + 1;
    ObjectShape shape;
    switch (type) {
    case 0x0:  // null, false, true
        if (marker != 0x00 && marker != 0x08 && marker != 0x09)
            return std::nullopt;
        return shape;
    case 0x1:  // integer, real, date, UID: libplist checks their sizes
    case 0x2:
    case 0x3:
    case 0x8:
        // These objects hold no references and no counted payload, so their shape is the default:
        // the node cost and no references.
        return shape;
    default:
        break;
    }
    const std::optional<quint64> count = readCount(layout, at, marker & 0x0F);
    if (!count)
        return std::nullopt;
    switch (type) {
    case 0x4:  // data
        if (!fitsBefore(layout, at, *count, 1))
            return std::nullopt;
        shape.cost += *count;
        return shape;
    case 0x5:  // ASCII string
        if (!fitsBefore(layout, at, *count, 1) || std::memchr(layout.bytes + at, 0, *count))
            return std::nullopt;
        shape.cost += *count;
        return shape;
    case 0x6:  // UTF-16 string
        if (!fitsBefore(layout, at, *count, 2) || hasNulUnit(layout.bytes + at, *count))
            return std::nullopt;
        // Each UTF-16 unit is charged three bytes of cost, so 100 units cost 64 + 300 = 364.
        shape.cost += 3 * *count;
        return shape;
    case 0xA:  // array
    case 0xC:  // set
    case 0xD:  // dictionary: the key references, then the value references
        shape.refCount = type == 0xD ? 2 * *count : *count;
        // This catches a doubled count that wrapped. A count of 2^63 makes refCount 0, which is
        // less than the count, so the dictionary is refused.
        if ((type == 0xD && *count > shape.refCount / 2)
            || !fitsBefore(layout, at, shape.refCount, layout.refSize))
            return std::nullopt;
        // run reads the references from here, refSize bytes each.
        shape.refsStart = at;
        return shape;
    default:
        return std::nullopt;
    }
}

// What the walk knows of an object: untouched, on the current path (a
// reference to it is a cycle), or done with the height and cost of its tree.
struct Visit {
    // One Visit exists per object number, and it is indexed by that number.
    enum class State : quint8 { unseen, onPath, done };
    State state = State::unseen;
    quint16 height = 0;
    quint32 cost = 0;  // saturates above maxExpandedCost
};

// One container on the current path. nextRef is the next reference to read, height is one more
// than the tallest child subtree seen so far, and cost is the container's own cost plus the cost
// of every child added so far.
struct Frame {
    quint64 object;
    ObjectShape shape;
    quint64 nextRef = 0;
    quint64 height = 0;
    quint64 cost;
};

class BinaryWalk
{
public:
    BinaryWalk(const BinaryLayout &layout, int maxDepth)
        : m_layout(layout), m_maxDepth(quint64(maxDepth)), m_visits(layout.objectCount)
    {
    }

    // Works depth first. When the top frame has used up its references, it is popped and folded
    // into its parent. Otherwise its next reference is read; fitsBefore in readObject already
    // proved that read is in bounds. A root with no references never pushes a frame, so the loop
    // does not run.
    bool run()
    {
        if (!enter(m_layout.root))
            return false;
        while (!m_path.empty()) {
            Frame &top = m_path.back();
            if (top.nextRef == top.shape.refCount) {
                if (!leave())
                    return false;
                continue;
            }
            const quint64 child = readBigEndian(
                m_layout.bytes + top.shape.refsStart + top.nextRef * m_layout.refSize, m_layout.refSize);
            ++top.nextRef;
            if (!reach(child))
                return false;
        }
        return true;
    }

private:
    // Takes a child of the object on top of the path (or the root).
    bool reach(quint64 child)
    {
        // The child's depth equals the current path length, and the root sits at depth 0. A child
        // deeper than the limit, or a reference to a nonexistent object, fails the walk.
        if (child >= m_layout.objectCount || m_path.size() > m_maxDepth)
            return false;
        const Visit &visit = m_visits[child];
        // The child is still on the current path, so this reference is a cycle.
        if (visit.state == Visit::State::onPath)
            return false;
        if (visit.state == Visit::State::done)
            return addToParent(visit.height, visit.cost);
        return enter(child);
    }

    bool enter(quint64 object)
    {
        const std::optional<quint64> offset = m_layout.objectOffset(object);
        const std::optional<ObjectShape> shape = offset ? readObject(m_layout, *offset) : std::nullopt;
        if (!shape || shape->cost > maxExpandedCost)
            return false;
        // An object with no references, including an empty container, is finished at once. If it
        // is the root, the path is empty and there is no parent to add to.
        if (shape->refCount == 0) {
            m_visits[object] = {Visit::State::done, 0, quint32(shape->cost)};
            return m_path.empty() || addToParent(0, shape->cost);
        }
        m_visits[object].state = Visit::State::onPath;
        m_path.push_back({object, *shape, 0, 0, shape->cost});
        return true;
    }

    bool leave()
    {
        // The frame is copied because pop_back would invalidate a reference to it. Its cost fits
        // in 32 bits, since every addition was checked against maxExpandedCost.
        const Frame done = m_path.back();
        m_path.pop_back();
        m_visits[done.object] = {Visit::State::done, quint16(done.height), quint32(done.cost)};
        return m_path.empty() || addToParent(done.height, done.cost);
    }

    bool addToParent(quint64 height, quint64 cost)
    {
        Frame &parent = m_path.back();
        parent.height = std::max(parent.height, height + 1);
        parent.cost += cost;
        // Here m_path.size() - 1 is the parent's depth, so adding its height gives the depth of
        // its deepest descendant. With a limit of 2, a root holding an array that holds a string
        // passes, because the array at depth 1 has height 1. One more level makes this 3, and the
        // walk is refused.
        return m_path.size() - 1 + parent.height <= m_maxDepth && parent.cost <= maxExpandedCost;
    }

    const BinaryLayout &m_layout;
    const quint64 m_maxDepth;
    std::vector<Visit> m_visits;
    std::vector<Frame> m_path;
};

// ---- XML property lists ----------------------------------------------------

bool hasNulReference(QByteArrayView data)
{
    // Checks every "&#" in the data, even one that does not end in ';'.
    for (qsizetype at = data.indexOf("&#"); at >= 0; at = data.indexOf("&#", at + 2)) {
        qsizetype i = at + 2;
        const bool hex = i < data.size() && (data[i] == 'x' || data[i] == 'X');
        i += hex ? 1 : 0;
        quint64 value = 0;
        int digits = 0;
        // Reads at most 17 digits, which is enough to fail the eight-digit test. If the value
        // overflows in that case, it does not matter, because the digit count alone refuses it.
        for (; i < data.size() && digits <= 16; ++i, ++digits) {
            const char c = data[i];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                break;
            value = value * (hex ? 16 : 10) + quint64(digit);
        }
        // No digits, or so many that a reader's arithmetic could wrap to 0.
        if (value == 0 || digits > 8)
            return true;
    }
    return false;
}

// The four whitespace characters that XML allows.
bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Counts element depth over markup it can account for. Skipped spans
// (comments, processing instructions, CDATA, the document type) must hold
// no '<': however another reader ends them, no element can hide inside.
class XmlWalk
{
public:
    XmlWalk(QByteArrayView data, int maxElementDepth) : m_data(data), m_maxDepth(maxElementDepth) {}

    // Jumps from one '<' to the next, and text between markup is ignored. Reaching the end of the
    // data is accepted only when every element has been closed.
    bool run()
    {
        for (;;) {
            const qsizetype open = m_data.indexOf('<', m_at);
            if (open < 0)
                return m_open.empty();
            m_at = open;
            if (!markup())
                return false;
        }
    }

private:
    bool startsWith(QByteArrayView text) const { return m_data.sliced(m_at).startsWith(text); }

    // Moves the cursor past `end`. Both a missing end and any '<' inside the skipped span cause a
    // refusal.
    bool skipTo(qsizetype from, QByteArrayView end)
    {
        const qsizetype found = m_data.indexOf(end, from);
        if (found < 0 || m_data.sliced(from, found - from).contains('<'))
            return false;
        m_at = found + end.size();
        return true;
    }

    bool markup()
    {
        // The specific "<!" forms are tested before the general "<!" refusal below, so the order
        // of these tests matters.
        if (startsWith("<?"))
            return skipTo(m_at + 2, "?>");
        if (startsWith("<!--"))
            return skipTo(m_at + 4, "-->");
        if (startsWith("<![CDATA["))
            return skipTo(m_at + 9, "]]>");
        if (startsWith("<!DOCTYPE")) {
            const qsizetype from = m_at + 9;
            if (!skipTo(from, ">"))
                return false;
            // A '[' in the document type means an internal subset, which the walk cannot account
            // for, so it is refused.
            return !m_data.sliced(from, m_at - from).contains('[');
        }
        if (startsWith("<!"))
            return false;
        return tag();
    }

    // A start, end or empty-element tag, ending at its first '>' (a quoted
    // '>' is refused, so every reader ends the tag there too).
    bool tag()
    {
        const qsizetype close = m_data.indexOf('>', m_at);
        if (close < 0)
            return false;
        const QByteArrayView inside = m_data.sliced(m_at + 1, close - m_at - 1);
        m_at = close + 1;
        // An odd number of either quote means a quote was left open, which is where a quoted '>'
        // would be.
        if (inside.contains('<') || inside.count('"') % 2 != 0 || inside.count('\'') % 2 != 0)
            return false;
        if (inside.startsWith('/'))
            return endTag(inside.sliced(1));
        qsizetype nameEnd = 0;
        while (nameEnd < inside.size() && !isXmlSpace(inside[nameEnd]) && inside[nameEnd] != '/')
            ++nameEnd;
        if (nameEnd == 0)
            return false;
        // An empty-element tag such as <true/> opens nothing, so it is not pushed.
        if (inside.endsWith('/'))
            return true;
        m_open.push_back(inside.first(nameEnd));
        // The element is pushed before the test, so the limit counts it.
        return m_open.size() <= size_t(m_maxDepth);
    }

    bool endTag(QByteArrayView name)
    {
        // Trailing whitespace is dropped. The name must then equal the innermost open name
        // exactly, so a stray or mismatched end tag is refused.
        while (!name.isEmpty() && isXmlSpace(name.back()))
            name.chop(1);
        if (m_open.empty() || m_open.back() != name)
            return false;
        m_open.pop_back();
        return true;
    }

    QByteArrayView m_data;
    const int m_maxDepth;
    qsizetype m_at = 0;
    std::vector<QByteArrayView> m_open;
};

} // namespace

bool isSafeBinaryPropertyList(QByteArrayView data, int maxDepth)
{
    const std::optional<BinaryLayout> layout = readLayout(data);
    return layout && BinaryWalk(*layout, maxDepth).run();
}

bool isSafeXmlPropertyList(QByteArrayView data, int maxDepth)
{
    if (data.contains('\0') || hasNulReference(data))
        return false;
    // Both NUL checks run on the raw bytes before the walk.
    return XmlWalk(data, maxDepth + 2).run();
}

std::optional<double> binaryRootDate(QByteArrayView data)
{
    const std::optional<BinaryLayout> layout = readLayout(data);
    const std::optional<quint64> offset = layout ? layout->objectOffset(layout->root) : std::nullopt;
    // The root must begin with the marker byte that binaryDatePropertyList writes, and it must
    // have 8 more bytes before the table.
    if (!offset || layout->bytes[*offset] != 0x33 || layout->tableOffset - *offset < 9)
        return std::nullopt;
    const quint64 bits = readBigEndian(layout->bytes + *offset + 1, 8);
    double seconds = 0;
    // The bits are copied as they are, so whatever double the bytes encode comes back, NaN
    // included.
    std::memcpy(&seconds, &bits, sizeof seconds);
    return seconds;
}

QByteArray binaryDatePropertyList(double seconds)
{
    quint64 bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    // Lays out 8 magic bytes, a marker at 8, the value at 9 to 16 and a one-byte offset table at
    // 17, then the 32-byte trailer, for 50 bytes in all. This passes readLayout, because the table
    // at 17 lies between 8 and the trailer start at 18, and (18 - 17) / 1 leaves room for one
    // entry.
    QByteArray data(binaryMagic, headerSize);
    data.append(char(0x33));
    const quint64 bigEndian = qToBigEndian(bits);
    data.append(reinterpret_cast<const char *>(&bigEndian), 8);
    data.append(char(headerSize));  // the offset table: object 0 at 8
    const char trailer[trailerSize] = {0, 0, 0, 0, 0, 0, 1, 1,   // offset and reference sizes
                                       0, 0, 0, 0, 0, 0, 0, 1,   // one object
                                       0, 0, 0, 0, 0, 0, 0, 0,   // the root is object 0
                                       0, 0, 0, 0, 0, 0, 0, 17}; // the table starts at 17
    data.append(trailer, trailerSize);
    return data;
}

} // namespace tidwick
