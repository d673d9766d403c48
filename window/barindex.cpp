#include "window/barindex.h"

#include "canvas/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Bars right of this stand under the column of buttons, where nobody sees them.
constexpr double kVisibleRight = 12973;
// A panel's labels stand under its base line; a point there still belongs to the panel.
constexpr double kLabelMargin = 300;

} // namespace

std::vector<char> BarIndex::barsOf(const Figures &figures)
{
    std::vector<char> has;
    for (const Series &series : figures) {
        const BarLayout &layout = series.bars;
        for (int v = layout.firstDrawn; v <= layout.lastDrawn; ++v)
            // A bar nobody can see, or one that neither came nor can come, is skipped.
            has.push_back(layout.barX(v) <= kVisibleRight &&
                          (series.count(v) != 0 || series.exact.count(v) != 0));
    }
    return has;
}

bool BarIndex::update(const Figures &figures, bool sameLayout)
{
    std::vector<char> has = barsOf(figures);
    if (sameLayout && has == m_hasBar)
        return false;
    m_hasBar = std::move(has);
    build(figures);
    return true;
}

void BarIndex::clear()
{
    m_bars.clear();
    m_panels.clear();
    m_hasBar.clear();
}

void BarIndex::build(const Figures &figures)
{
    m_bars.clear();
    m_panels.clear();
    std::size_t next = 0;
    for (int s = 0; s < static_cast<int>(figures.size()); ++s) {
        const BarLayout &layout = figures[std::size_t(s)].bars;
        auto panel = std::find_if(m_panels.begin(), m_panels.end(), [&](const Panel &p) {
            return p.top == layout.top && p.base == layout.base;
        });
        if (panel == m_panels.end())
            panel = m_panels.insert(m_panels.end(), Panel{layout.top, layout.base, {}});
        const int panelIndex = int(panel - m_panels.begin());
        for (int v = layout.firstDrawn; v <= layout.lastDrawn; ++v)
            if (m_hasBar[next++])
                m_bars.push_back({{s, v}, layout.barX(v), panelIndex});
    }
    std::stable_sort(m_bars.begin(), m_bars.end(), [](const Bar &a, const Bar &b) {
        return a.panel != b.panel ? a.panel < b.panel : a.x < b.x;
    });
    for (int i = 0; i < static_cast<int>(m_bars.size()); ++i)
        m_panels[std::size_t(m_bars[std::size_t(i)].panel)].bars.push_back(i);
}

std::optional<int> BarIndex::indexOf(const Ref &ref) const
{
    for (int i = 0; i < static_cast<int>(m_bars.size()); ++i)
        if (m_bars[std::size_t(i)].ref == ref)
            return i;
    return std::nullopt;
}

std::optional<BarIndex::Ref> BarIndex::at(const Figures &figures, double x, int row) const
{
    // A panel holds the rows of pixels its bars are drawn on: below the row of its top (the
    // row of the panel above's base), down to the row of its base. Its top row is its own at
    // the top of the canvas.
    const auto rowOf = [](double y) { return int(std::floor(y * Canvas::kPixelsPerUnitY)); };
    auto inPanel = [&](bool withLabels) -> const Panel * {
        for (const Panel &panel : m_panels) {
            const int above = panel.top <= 0 ? -1 : rowOf(panel.top);
            const int bottom = rowOf(panel.base + (withLabels ? kLabelMargin : 0.0));
            if (!panel.bars.empty() && row > above && row <= bottom)
                return &panel;
        }
        return nullptr;
    };
    const Panel *panel = inPanel(false);
    if (!panel)
        panel = inPanel(true);
    if (!panel)
        return std::nullopt;

    // The bar's column reaches halfway to each neighbour; the outer bars reach as far outwards.
    const std::vector<int> &bars = panel->bars;
    const auto xOf = [&](std::size_t i) { return m_bars[std::size_t(bars[i])].x; };
    const auto nearest = std::min_element(bars.begin(), bars.end(), [&](int a, int b) {
        return std::abs(m_bars[std::size_t(a)].x - x) < std::abs(m_bars[std::size_t(b)].x - x);
    });
    const std::size_t i = std::size_t(nearest - bars.begin());
    double halfGap = 0;
    if (bars.size() == 1)
        halfGap =
            std::abs(figures[std::size_t(m_bars[std::size_t(bars[0])].ref.series)].bars.dx) / 2;
    else if (i == 0 || (i + 1 < bars.size() && x > xOf(i)))
        halfGap = (xOf(i + 1) - xOf(i)) / 2;
    else
        halfGap = (xOf(i) - xOf(i - 1)) / 2;
    if (std::abs(x - xOf(i)) > halfGap + 1 / Canvas::kPixelsPerUnitX)
        return std::nullopt;
    return m_bars[std::size_t(*nearest)].ref;
}
