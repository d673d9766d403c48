#pragma once

#include "runs/runs.h"

#include <QByteArray>

// The throws of a run of random throws as CSV, one row per iteration, written as they come:
// `iteration,die1,face1,die2,face2,die3,face3,number,counted`. A die is named III, IV or V and
// its face by the value it shows; a rule that reads two throws leaves the third empty, and
// `counted` is 0 for a throw the run sets aside (9, 9, 9 in "0 - 90").
namespace trace {

QByteArray header();

// Makes the rows in one buffer, used again for each: a run of 90,001 throws makes no more than
// the first row's allocation.
class RowWriter
{
public:
    // The row of this iteration, valid until the next call.
    const QByteArray &row(int iteration, const runs::ThrowRecord &record);

private:
    QByteArray m_line;
};

} // namespace trace
