/*
 * Supplies the text of two tables of throws, one read from a RunHistory and one from the entered
 * record. Neither model keeps rows of its own: data() looks each cell up when a view asks, so a
 * view learns of changes through reload(). RowsModel keeps only whether it shows a tally, and
 * takes that anew in reload(), which must therefore follow a change of the kind of entry.
 */
#include "views/throwsmodels.h"

#include "report/figuretext.h"
#include "report/numbers.h"

QVariant ThrowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const kHeaders[] = {"Iteration", "Würfe", "Zahl"};
    return section < 3 ? QString::fromUtf8(kHeaders[section]) : figuretext::caseHeading();
}

QVariant ThrowsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    // Table row 0 is the newest entry of the history.
    const RunHistory::Row &row = m_history.newest(std::size_t(index.row()));
    const runs::ThrowRecord &record = row.record;
    switch (index.column()) {
    case 0:
        return numbers::grouped(row.iteration);
    case 1:
        // A run that is not random goes through the combinations, so there is no single throw to
        // show, and the last column stays empty.
        if (!m_history.random())
            return QStringLiteral("jede Kombination einmal");
        // Only the part before the first arrow is kept: "A → B" gives "A", as the number has its
        // own column.
        return figuretext::throwText(record).section(QStringLiteral(" → "), 0, 0);
    case 2:
        if (!m_history.random())
            return QStringLiteral("%1 gezählt").arg(numbers::grouped(row.added));
        return record.counted ? QString::number(record.reading.number) : QStringLiteral("–");
    case 3:
        if (!m_history.random())
            return QString();
        return record.counted ? figuretext::caseText(record.reading.why)
                              : QStringLiteral("drei Neunen: nicht gezählt");
    }
    return {};
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const rows[] = {"Nr.", "Wurf", "Zahl"};
    static const char *const tally[] = {"Nr.", "Zahl", "Anzahl"};
    // A tally has three columns and no case, so `section` stays within both arrays below.
    if (!m_tally && section == 3)
        return figuretext::caseHeading();
    return QString::fromUtf8(m_tally ? tally[section] : rows[section]);
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const std::size_t row = std::size_t(index.row());
    if (index.column() == 0)
        return index.row() + 1;
    if (m_tally) {
        const OwnThrows::TallyLine &line = throws().tally()[row];
        // Both branches are wrapped in QVariant because a conditional needs one common type for a
        // number and a string.
        return index.column() == 1 ? QVariant(line.number) : QVariant(numbers::grouped(line.count));
    }
    const ownthrows::Row &entered = throws().rows()[row];
    if (index.column() == 1)
        return ownthrows::rowText(entered);
    // The reading is worked out anew for each cell from the current rule and faces, so the rows
    // need no change when the rule does.
    const runs::ThrowRecord record =
        ownthrows::recordOf(entered, throws().rule(), m_record.faces(), index.row() + 1);
    if (!record.counted)
        return index.column() == 2 ? QStringLiteral("–")
                                   : QStringLiteral("drei Neunen: nicht gezählt");
    return index.column() == 2 ? QVariant(record.reading.number)
                               : QVariant(figuretext::caseText(record.reading.why));
}
