#pragma once

#include "report/spreadsheet.h"
#include "rules/statistics.h"

#include <QDialog>
#include <optional>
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
    // "Speichern…" without the file dialog: every number of throws, as a workbook or CSV.
    static std::optional<QString> save(const QString &path, spreadsheet::Type type);

private:
    void askToSave();

    QTabWidget *m_tabs = nullptr;
};
