#pragma once

#include "dice/dice.h"
#include "runs/duelrun.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;

// The circle of III, IV and V at one number of throws: each die a node, an arrow from the winner
// to the loser of each pair with the winner's exact share on it, the pair being thrown drawn
// thicker in the accent colour.
namespace duelcircle {

// One pair's arrow: from `winner` to `loser`, or a plain line when they are equally strong.
struct Arrow
{
    int winner = 1, loser = 2;
    std::int64_t wins = 0, total = 0; // the winner's wins over every outcome
    bool even = false;
};

// The three arrows of III-IV, IV-V and III-V, worked out from the exact duels.
std::vector<Arrow> arrows(const dice::Faces &faces, int throws);
// The arrows in words, one sentence each, for a screen reader: "III schlägt IV mit 58,33 %."
QString arrowsText(const std::vector<Arrow> &arrows);
// Paints the diagram into `area`; `highlighted` is the pair being thrown, if it is of the three;
// the arrows of the pairs in `shown` have shown their lead in the duels thrown (their band has
// left 50 %) and are drawn lit.
void paint(QPainter &painter, const QRectF &area, const std::vector<Arrow> &arrows,
           std::optional<duel::Pair> highlighted, const QFont &font,
           const std::vector<duel::Pair> &shown = {});

} // namespace duelcircle

class DuelCircle : public QWidget
{
    Q_OBJECT

public:
    explicit DuelCircle(QWidget *parent = nullptr);
    void setDuels(const dice::Faces &faces, int throws);
    void setHighlighted(std::optional<duel::Pair> pair);
    // The pairs whose lead has shown in the duels thrown.
    void setShown(const std::vector<duel::Pair> &pairs);
    const std::vector<duel::Pair> &shown() const { return m_shown; }
    const std::vector<duelcircle::Arrow> &arrows() const { return m_arrows; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<duelcircle::Arrow> m_arrows;
    std::optional<duel::Pair> m_highlighted;
    std::vector<duel::Pair> m_shown;
};
