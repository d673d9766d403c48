#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>

// Numbers as the program writes them for people, in German: decimal commas everywhere, the
// thousands grouped where a count stands alone. Every text of the program takes its numbers
// from here.
namespace numbers {

// The German locale the texts are written in, grouping thousands.
const QLocale &german();
// A count with its thousands grouped: "157.464".
QString grouped(std::int64_t count);
// "864,2": a decimal with this many places, not grouped, as beside a count.
QString decimal(double value, int decimals);
// "16,67 %": a share (0.1667) as a percentage with this many places.
QString percent(double share, int decimals = 2);
// A number as a German spreadsheet reads it: a decimal comma, no grouping, every digit a double
// holds ("0,0123456789012345").
QString spreadsheet(double value);
// "13.12.2026 10:45"
QString dateTime(const QDateTime &when);

} // namespace numbers
