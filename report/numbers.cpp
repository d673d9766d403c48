/*
 * Turns numbers and dates into German text through two locales, each built once on first use: one
 * groups thousands, the other leaves them out so that decimals stay ungrouped.
 */
#include "report/numbers.h"

namespace numbers {

namespace {

const QLocale &ungrouped()
{
    static const QLocale locale = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}

} // namespace

const QLocale &german()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

QString grouped(std::int64_t count)
{
    return german().toString(qlonglong(count));
}

QString decimal(double value, int decimals)
{
    return ungrouped().toString(value, 'f', decimals);
}

QString percent(double share, int decimals)
{
    return decimal(100.0 * share, decimals) + QStringLiteral(" %");
}

QString spreadsheet(double value)
{
    // Fifteen significant digits drop the binary tail of a double: 0.1 + 0.2 gives "0,3", not
    // "0,30000000000000004".
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString dateTime(const QDateTime &when)
{
    return german().toString(when, QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace numbers
