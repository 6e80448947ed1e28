#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

// The period a module of the program shows in its calendar filter: the
// first and last moment of the dates its list covers. The module's pane is
// found by its class name (it is not linked); nothing when the program has
// no such pane or it shows no dates.
namespace WABSHProgramPeriod {

std::optional<std::pair<QDateTime, QDateTime>> shownBy(const QString &paneClassName);

} // namespace WABSHProgramPeriod
