#pragma once

#include "plot/series.h"

#include <optional>
#include <vector>

// Where the bars of the figures shown stand, panel by panel and each by x: what the canvas
// widget's hit tests, bar cursor and marks walk. It is built again only when the bars' layout
// changes or a bar comes or goes, not at every count that grows.
class BarIndex
{
public:
    struct Ref
    {
        int series = 0;
        int value = 0;
        bool operator==(const Ref &) const = default;
    };
    struct Bar
    {
        Ref ref;
        double x;  // canvas units
        int panel; // index into panels()
    };
    struct Panel
    {
        double top, base;      // canvas units
        std::vector<int> bars; // indices into bars(), by x
    };

    // The figures now shown; `sameLayout`: their bars stand where the last ones' did. Returns
    // whether the index was built again.
    bool update(const Figures &figures, bool sameLayout);
    void clear();

    const std::vector<Bar> &bars() const { return m_bars; }
    const std::vector<Panel> &panels() const { return m_panels; }
    std::optional<int> indexOf(const Ref &ref) const;
    // The bar whose column holds the point: `x` in canvas units, `row` the picture's pixel row.
    std::optional<Ref> at(const Figures &figures, double x, int row) const;

private:
    // Whether each value of each series has a bar, series after series.
    static std::vector<char> barsOf(const Figures &figures);
    void build(const Figures &figures);

    std::vector<Bar> m_bars; // panel by panel, each by x: the order of the keys
    std::vector<Panel> m_panels;
    std::vector<char> m_hasBar;
};
