/*
 * Decides whether an SVG document is small enough to draw. The document must first fit within a
 * byte limit. It is then parsed into an element tree that records each element's ids and the ids
 * it refers to. Last, the elements drawn from the root are counted, with each reference adding the
 * referenced element's subtree again. Parsing gives up on excess depth or element count, and
 * counting gives up on a reference cycle; a count that exceeds the limit stops at
 * svgMaxDrawnElements + 1.
 */
#include "app/SvgBounds.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>

namespace tidwick {
namespace {

struct SvgNode {
    QList<int> children;
    QStringList references;  // ids this element draws again where it stands
};

struct SvgTree {
    QList<SvgNode> nodes;
    QHash<QString, int> ids;
};

// The ids an attribute value refers to: "#id" for a link, "url(#id)" inside any value.
void collectReferences(const QXmlStreamAttribute &attribute, QStringList &into)
{
    static const QRegularExpression urlReference(QStringLiteral("url\\(\\s*['\"]?#([^)'\"\\s]+)"));
    const QStringView value = attribute.value();
    // name() is the local name, so both a plain href and a prefixed href match.
    if (attribute.name() == QLatin1String("href") && value.startsWith(QLatin1Char('#')))
        into.append(value.mid(1).toString());
    // Most attribute values lack "url(", and this check lets them skip the regular expression.
    if (!value.contains(QLatin1String("url(")))
        return;
    auto matches = urlReference.globalMatch(value.toString());
    while (matches.hasNext())
        into.append(matches.next().captured(1));
}

// The element tree, or nothing when it is not well-formed or too deep.
std::optional<SvgTree> readTree(const QByteArray &document)
{
    SvgTree tree;
    QList<int> open;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
            open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // The limits are checked before an element is added, so the tree never exceeds svgMaxDepth
        // open levels or svgMaxDrawnElements nodes.
        if (open.size() >= svgMaxDepth || tree.nodes.size() >= svgMaxDrawnElements)
            return std::nullopt;
        const int index = int(tree.nodes.size());
        SvgNode node;
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            // With duplicate ids, QHash::insert keeps the later element.
            if (attribute.name() == QLatin1String("id"))
                tree.ids.insert(attribute.value().toString(), index);
            collectReferences(attribute, node.references);
        }
        tree.nodes.append(std::move(node));
        if (!open.isEmpty())
            tree.nodes[open.last()].children.append(index);
        open.append(index);
    }
    // hasError also covers a document that ends before its elements close, and an empty tree means
    // no element was found.
    if (reader.hasError() || tree.nodes.isEmpty())
        return std::nullopt;
    return tree;
}

// The elements drawn from `root` with every reference expanded, stopping
// just past the bound; nothing on a reference cycle. Iterative, so a long
// chain of references cannot exhaust the stack here either.
std::optional<qint64> drawnElements(const SvgTree &tree, int root)
{
    enum class State : quint8 { fresh, open, done };
    // A node is `open` while its follows are still being counted. Meeting an open node again
    // unexpanded means a path leads back into itself, which is a cycle.
    QList<State> state(tree.nodes.size(), State::fresh);
    QList<qint64> cost(tree.nodes.size(), 0);
    const auto next = [&tree](int node) {
        QList<int> follows = tree.nodes.at(node).children;
        for (const QString &id : tree.nodes.at(node).references)
            if (const auto it = tree.ids.constFind(id); it != tree.ids.constEnd())
                follows.append(*it);
        return follows;
    };
    QList<std::pair<int, bool>> stack{{root, false}};
    while (!stack.isEmpty()) {
        auto [node, expanded] = stack.takeLast();
        if (state.at(node) == State::done)
            continue;
        const QList<int> follows = next(node);
        // The first visit pushes the node's expanded entry beneath its follows, so every follow is
        // done before that entry is popped.
        if (!expanded) {
            if (state.at(node) == State::open)
                return std::nullopt;
            state[node] = State::open;
            stack.append({node, true});
            for (int follow : follows)
                if (state.at(follow) != State::done)
                    stack.append({follow, false});
            continue;
        }
        // The count starts at 1 for the node itself. For example, two follows costing 3 each give
        // 7, and the cap at the limit plus one keeps repeated fan-out from overflowing.
        qint64 sum = 1;
        for (int follow : follows)
            sum = std::min(sum + cost.at(follow), svgMaxDrawnElements + 1);
        cost[node] = sum;
        state[node] = State::done;
    }
    return cost.at(root);
}

} // namespace

bool svgWithinBounds(const QByteArray &document)
{
    // The size is checked before any parsing work is done.
    if (document.size() > svgMaxBytes)
        return false;
    const auto tree = readTree(document);
    if (!tree)
        return false;
    // Node 0 is the document's root element, the first start element read.
    const auto drawn = drawnElements(*tree, 0);
    return drawn && *drawn <= svgMaxDrawnElements;
}

} // namespace tidwick
