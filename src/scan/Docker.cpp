/*
 * Finds the Docker command-line tool and turns what "docker system df" reports as reclaimable into
 * cleanup items, each removed by running a fixed prune command. dockerSection runs the tool with a
 * JSON-per-line format, and parseDockerUsage reads each line, looks its Type up in the fixed kind
 * table and parses its Reclaimable text into bytes. The size parser is a small hand-written
 * scanner: it reads a decimal number with "." as separator regardless of locale, then a decimal
 * unit suffix, and rejects negative or implausibly large results. Only lines with at least one
 * reclaimable byte and a known kind produce items, at most one per kind.
 */
#include "scan/Docker.h"

#include "model/Bounds.h"
#include "platform/FileInfo.h"
#include "platform/ToolRunner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <array>
#include <charconv>

namespace tidwick {

namespace {

// One row of the table pairing a Type value from Docker's output with the item shown for it and
// the prune arguments that remove it.
struct DockerKind {
    const char *type;
    const char *id;
    const char *name;
    Safety safety;
    const char *location;
    const char *lastUsed;
    // Entries that are null are skipped when the argument list is built, so shorter commands pad
    // the fixed array with nullptr.
    std::array<const char *, 4> arguments;  // null entries end the list
};

// Four kinds, matched by exact Type text; each prune carries -f so the command does not stop to
// ask for confirmation.
const std::array<DockerKind, 4> dockerKinds{{
    {"Images", "docker:images", "Unused images", Safety::regenerates, "docker image prune -a",
     "Not used by any container", {"image", "prune", "-a", "-f"}},
    {"Build Cache", "docker:build", "Build cache", Safety::regenerates, "docker builder prune",
     "Rebuilt when needed", {"builder", "prune", "-f", nullptr}},
    {"Containers", "docker:containers", "Stopped containers", Safety::review,
     "docker container prune", "Stopped", {"container", "prune", "-f", nullptr}},
    {"Local Volumes", "docker:volumes", "Unused volumes", Safety::review,
     "docker volume prune \u00b7 may hold database data", "Not used by any container",
     {"volume", "prune", "-a", "-f"}},
}};

// Exact, case-sensitive match on the Type text; an unknown type gives null and its line is
// ignored.
const DockerKind *kindOfType(const QString &type)
{
    for (const DockerKind &kind : dockerKinds) {
        if (type == QLatin1String(kind.type))
            return &kind;
    }
    return nullptr;
}

CleanupItem dockerItem(const DockerKind &kind, qint64 bytes, const QString &docker)
{
    QStringList arguments;
    // Null padding entries are dropped, so "builder prune -f" gets three arguments and "image
    // prune -a -f" four.
    for (const char *argument : kind.arguments) {
        if (argument)
            arguments.append(QLatin1String(argument));
    }
    CleanupItem item;
    item.id = QLatin1String(kind.id);
    item.name = QLatin1String(kind.name);
    item.bytes = bytes;
    item.safety = kind.safety;
    // Read as UTF-8 because one location holds a middle dot outside plain ASCII; the other strings
    // are ASCII and go through QLatin1String.
    item.location = QString::fromUtf8(kind.location);
    item.lastUsed = QLatin1String(kind.lastUsed);
    item.action = CleanupAction::command(docker, arguments);
    return item;
}

void skipSpaces(const QString &text, qsizetype &at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
}

bool isAsciiDigit(QChar c)
{
    // Only ASCII 0 to 9, unlike QChar::isDigit, so other scripts' digits never reach from_chars.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype skipDigits(const QString &text, qsizetype at)
{
    while (at < text.size() && isAsciiDigit(text.at(at)))
        ++at;
    return at;
}

bool charIsOneOf(const QString &text, qsizetype at, char first, char second)
{
    return at < text.size()
           && (text.at(at) == QLatin1Char(first) || text.at(at) == QLatin1Char(second));
}

// A decimal number at `at` ("-1.5", ".5", "2e3"), with "." as separator
// whatever the locale; advances past it.
std::optional<double> scanNumber(const QString &text, qsizetype &at)
{
    // end moves past an optional sign; at itself is left untouched unless a number is found.
    qsizetype end = at;
    if (charIsOneOf(text, end, '+', '-'))
        ++end;
    const qsizetype integerEnd = skipDigits(text, end);
    qsizetype numberEnd = integerEnd;
    // Digits may sit on either side of the point, so ".5" and "5." both count, but "." or "-"
    // alone does not.
    bool hasDigits = integerEnd > end;
    if (charIsOneOf(text, numberEnd, '.', '.')) {
        const qsizetype fractionEnd = skipDigits(text, numberEnd + 1);
        hasDigits = hasDigits || fractionEnd > numberEnd + 1;
        numberEnd = fractionEnd;
    }
    if (!hasDigits)
        return std::nullopt;
    // An exponent is taken only when digits follow it: in "2e" or "3EB" the number stops before
    // the letter, which is then read as part of the unit.
    if (charIsOneOf(text, numberEnd, 'e', 'E')) {
        qsizetype exponent = numberEnd + 1;
        if (charIsOneOf(text, exponent, '+', '-'))
            ++exponent;
        const qsizetype exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent)
            numberEnd = exponentEnd;
    }
    QByteArray latin = text.mid(at, numberEnd - at).toLatin1();
    // The sign is stripped and applied afterwards because from_chars does not accept a leading
    // '+'.
    const bool negative = latin.startsWith('-');
    if (latin.startsWith('+') || negative)
        latin.remove(0, 1);
    double value = 0;
    const auto parsed = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (parsed.ec != std::errc())
        return std::nullopt;  // out of range reads as no figure
    at = numberEnd;
    return negative ? -value : value;
}

double unitFactor(const QString &unit)
{
    // Decimal factors only, compared against the upper-cased unit, so "kB", "Kb" and "KB" all mean
    // 1000; "B", an empty unit or any other letters give 1.
    if (unit == QLatin1String("KB"))
        return 1e3;
    if (unit == QLatin1String("MB"))
        return 1e6;
    if (unit == QLatin1String("GB"))
        return 1e9;
    if (unit == QLatin1String("TB"))
        return 1e12;
    return 1;
}

} // namespace

std::optional<QString> dockerExecutable(const Environment &env)
{
    // Candidates are tried in the environment's order and the first executable file wins.
    for (const QString &candidate : env.dockerCandidates) {
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<qint64> parseDecimalSize(const QString &text)
{
    qsizetype at = 0;
    skipSpaces(text, at);
    const std::optional<double> number = scanNumber(text, at);
    if (!number)
        return std::nullopt;
    skipSpaces(text, at);
    const qsizetype unitStart = at;
    // Only letters form the unit, so in "2.315GB (45%)" the unit is "GB" and the rest is ignored,
    // giving 2315000000 bytes.
    while (at < text.size() && text.at(at).isLetter())
        ++at;
    const double bytes = *number * unitFactor(text.mid(unitStart, at - unitStart).toUpper());
    // Written as a negated range so a NaN also fails; zero passes here and is dropped later by the
    // caller.
    if (!(bytes >= 0 && bytes <= double(maxPlausibleBytes)))
        return std::nullopt;
    // The cast truncates: "12.5kB" gives 12500, and "1.5" gives 1.
    return qint64(bytes);
}

QList<CleanupItem> parseDockerUsage(const QByteArray &output, const QString &docker)
{
    // One item per kind: a kind listed twice is still one prune of one size.
    QList<CleanupItem> items;
    QSet<const DockerKind *> listed;
    // Empty lines are dropped; each remaining line must hold one complete JSON object, and
    // anything else is skipped.
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
        if (!document.isObject())
            continue;
        const QJsonObject object = document.object();
        const QJsonValue type = object.value(QLatin1String("Type"));
        if (!type.isString())
            continue;
        const QJsonValue reclaimable = object.value(QLatin1String("Reclaimable"));
        // A missing or non-string Reclaimable parses as empty text and so gives no number.
        const std::optional<qint64> bytes =
            parseDecimalSize(reclaimable.isString() ? reclaimable.toString() : QString());
        // This test comes before the kind lookup, so a zero-byte line does not claim its kind and
        // a later line of the same kind can still supply it.
        if (!bytes || *bytes < 1)
            continue;
        const DockerKind *kind = kindOfType(type.toString());
        // Only the first usable line of each kind becomes an item; later ones are ignored whatever
        // their size.
        if (kind && !listed.contains(kind)) {
            listed.insert(kind);
            items.append(dockerItem(*kind, *bytes, docker));
        }
    }
    return items;
}

QList<CleanupItem> dockerSection(const Environment &env, std::stop_token)
{
    const std::optional<QString> docker = dockerExecutable(env);
    // Without an executable Docker the section is simply empty, not an error.
    if (!docker)
        return {};
    const auto result = runTool(*docker,
                                {QStringLiteral("system"), QStringLiteral("df"),
                                 QStringLiteral("--format"), QStringLiteral("{{json .}}")},
                                dockerReadLimitSeconds);
    // A tool that fails to run, runs past the limit or exits non-zero gives no items rather than
    // partial ones.
    if (!result || result->status != 0)
        return {};
    return parseDockerUsage(result->output, *docker);
}

} // namespace tidwick
