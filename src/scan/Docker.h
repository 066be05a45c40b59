#pragma once

#include "model/CleanupItem.h"
#include "platform/Environment.h"

#include <QByteArray>
#include <QList>
#include <optional>
#include <stop_token>

namespace tidwick {

inline constexpr double dockerReadLimitSeconds = 15;

// The first executable file among the environment's Docker locations.
std::optional<QString> dockerExecutable(const Environment &env);

// A decimal figure with an optional unit ("2.315GB (45%)", "12.5kB"),
// truncated to whole bytes; units are decimal, unknown letters count as
// bytes. Nothing without a number, or when the result is negative or over
// 2^53 bytes.
std::optional<qint64> parseDecimalSize(const QString &text);

// The items of "docker system df --format {{json .}}" output, in the order
// of its lines, one per kind (its first usable line). Every removal runs
// `docker` with a fixed prune command.
QList<CleanupItem> parseDockerUsage(const QByteArray &output, const QString &docker);

// What Docker could give back, or nothing without Docker.
QList<CleanupItem> dockerSection(const Environment &env, std::stop_token stop = {});

} // namespace tidwick
