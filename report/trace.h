#pragma once

#include "runs/runs.h"

#include <QByteArray>

// The throws of a run of random throws as CSV, one row per iteration, written as they come:
// `iteration,die1,face1,die2,face2,die3,face3,number,counted`. A die is named III, IV or V and
// its face by the value it shows; a rule that reads two throws leaves the third empty, and
// `counted` is 0 for a throw the run sets aside (9, 9, 9 in "0 - 90").
namespace trace {

QByteArray header();
QByteArray row(int iteration, const runs::ThrowRecord &record);

} // namespace trace
