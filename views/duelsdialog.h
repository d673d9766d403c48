#pragma once

#include "rules/statistics.h"

#include <QDialog>
#include <vector>

class QTabWidget;

// "Wer schlägt wen?": III, IV, V and tw_9 pair by pair, for the sums of one, two and three
// throws: wins, draws and losses as exact counts and fractions, which die beats which, and
// whether the relation goes round in a circle.
class DuelsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DuelsDialog(QWidget *parent);
    // The verdict for this many throws, as the dialog writes it under the table.
    static QString verdict(int throws);
    // The verdict on these duels (every ordered pair, as rules::duels gives them).
    static QString verdict(const std::vector<rules::Duel> &duels);

private:
    QTabWidget *m_tabs = nullptr;
};
