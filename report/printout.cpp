/*
 * Prints a recorded picture and, on request, its figures as tables onto a paged device or into a
 * PDF held in memory. The PDF functions set up a writer and hand it to the same painting code that
 * serves other devices. That code first breaks the tables into a flat list of lines with the index
 * where each page begins, because every footer names the total, and then paints the picture's page
 * and the table pages. The picture is cropped to what is drawn on it, found by rendering it once
 * into an image. A separate function paints a single page of title, words and figures supplied by
 * a callback.
 */
#include "report/printout.h"

#include "canvas/canvas.h"
#include "canvas/palette.h"
#include "report/figuretext.h"
#include "report/numbers.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegion>
#include <algorithm>

namespace printout {

namespace {

// The resolution the picture's texts were measured at on the screen.
constexpr qreal kScreenDpi = 96.0;

// One line of a table page: a series' heading, its summary, the column headings or a row.
struct Line
{
    enum class Kind { Heading, Summary, Columns, Row };
    Kind kind;
    // An index into the tables of Pages; row is an index into that table's rows and stays -1 for
    // every other kind of line.
    int table;
    int row = -1;
    qreal height = 0;
};

// Titles and cells are matched by position alone, so the conditions and their order here must stay
// those of rowTexts. Five columns are fixed, a run adds one and a table that is not categorical
// two: eight at most, the number paintLine divides the page by.
QStringList columnTitles(const figuretable::Table &table)
{
    QStringList titles{table.valueHeader(), QStringLiteral("Anzahl"), QStringLiteral("Anteil"),
                       QStringLiteral("Wahrscheinlichkeit"), QStringLiteral("in %")};
    if (table.run)
        titles << QStringLiteral("erwartet");
    if (!table.categorical())
        titles << QStringLiteral("höchstens") << QStringLiteral("mindestens");
    return titles;
}

QStringList rowTexts(const figuretable::Table &table, const figuretable::Row &row)
{
    QStringList cells{table.valueText(row), QString::number(row.count),
                      numbers::percent(table.share(row.count)), figuretext::fraction(row.chance),
                      numbers::percent(row.chance.value())};
    if (table.run)
        cells << numbers::decimal(table.expected(row), 1);
    if (!table.categorical())
        cells << numbers::percent(table.share(row.atMost))
              << numbers::percent(table.share(row.atLeast));
    return cells;
}

// Holds the device, painter, canvas and content by reference, so all four must outlive it, and the
// painter must already be active on the device because the page size comes from its viewport.
// Units are the device's own, with the origin at the top left of the viewport.
class Pages
{
public:
    Pages(QPagedPaintDevice &device, QPainter &painter, const Canvas &canvas,
          const Content &content)
        : m_device(device), m_painter(painter), m_canvas(canvas), m_content(content),
          m_tables(content.withFigures ? figuretable::tablesOf(content.provenance.shown.figures,
                                                               content.provenance.shown.isRun())
                                       : std::vector<figuretable::Table>()),
          m_page(QPointF(0, 0), QSizeF(painter.viewport().size())),
          m_point(device.logicalDpiY() / 72.0)
    {
        m_body = font(10);
        m_bold = font(10, true);
    }

    // Lays the tables out on the pages after the picture's; returns how many pages there are.
    int layOut()
    {
        // Table lines end above the footer's strip, which is two lines high on every page.
        const qreal bottom = m_page.height() - footerHeight();
        qreal y = 0;
        m_lines.clear();
        m_pageStarts.clear();
        // Appends a line, starting a page first when the line and the space it must keep with it
        // no longer fit. Only the line's own height advances y; keepWith is a test, not a
        // reservation. A line higher than an empty page is still placed once, so the layout goes
        // on.
        const auto place = [&](Line line, qreal keepWith = 0) {
            if (m_pageStarts.empty() || y + line.height + keepWith > bottom) {
                // The page's start is noted before any repeated titles are added, so those titles
                // belong to the new page and not to the end of the one before.
                m_pageStarts.push_back(m_lines.size());
                y = 0;
                // A row at the top of a page gets the columns' titles again.
                if (line.kind == Line::Kind::Row) {
                    const Line columns{Line::Kind::Columns, line.table, -1, rowHeight()};
                    m_lines.push_back(columns);
                    y += columns.height;
                }
            }
            m_lines.push_back(line);
            y += line.height;
        };
        for (int t = 0; t < int(m_tables.size()); ++t) {
            const figuretable::Table &table = m_tables[std::size_t(t)];
            // A heading stays with its summary, the titles and the first rows.
            place({Line::Kind::Heading, t, -1, 2.2 * lineHeight(m_bold)}, 4 * rowHeight());
            place({Line::Kind::Summary, t, -1, summaryHeight(t)}, 3 * rowHeight());
            place({Line::Kind::Columns, t, -1, rowHeight()}, rowHeight());
            for (int r = 0; r < int(table.rows.size()); ++r)
                place({Line::Kind::Row, t, r, rowHeight()});
        }
        // The 1 is the picture's page, which is there even without tables.
        return 1 + int(m_pageStarts.size());
    }

    // Paints every page; returns how many.
    int paint()
    {
        // The layout has to be complete before anything is painted, since the first footer already
        // reads "Seite 1 von" the total.
        const int count = layOut();
        paintPicturePage();
        paintFooter(1, count);
        for (std::size_t p = 0; p < m_pageStarts.size(); ++p) {
            // The device starts out on its first page, which the picture takes, so a new page is
            // begun before each table page and none after the last.
            m_device.newPage();
            const std::size_t end =
                p + 1 < m_pageStarts.size() ? m_pageStarts[p + 1] : m_lines.size();
            qreal y = 0;
            for (std::size_t i = m_pageStarts[p]; i < end; ++i) {
                paintLine(m_lines[i], y);
                y += m_lines[i].height;
            }
            // p counts table pages from 0 and the picture is page 1, so the first table page is
            // number 2.
            paintFooter(int(p) + 2, count);
        }
        return count;
    }

private:
    QFont font(qreal points, bool bold = false) const
    {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    // Measured against the device, not the screen: the same point size gives more units at a
    // printer's resolution.
    qreal lineHeight(const QFont &f) const { return QFontMetricsF(f, &m_device).lineSpacing(); }
    qreal rowHeight() const { return 1.35 * lineHeight(m_body); }
    qreal footerHeight() const { return 2 * lineHeight(m_body); }
    // Measures the same text in the same font and width as paintLine draws it; if the two differ,
    // a wrapped summary runs into the titles below. The extra 0.6 of a line is the gap beneath it.
    qreal summaryHeight(int table) const
    {
        const QString text = figuretable::summary(m_tables[std::size_t(table)].series,
                                                  m_tables[std::size_t(table)].run,
                                                  m_content.provenance.shown.isRandomRun());
        const QRectF bounds =
            QFontMetricsF(m_body, &m_device)
                .boundingRect(QRectF(0, 0, m_page.width(), 1e6), Qt::TextWordWrap, text);
        return bounds.height() + 0.6 * lineHeight(m_body);
    }

    void paintPicturePage()
    {
        const Provenance &about = m_content.provenance;
        const QFont title = font(16, true);
        qreal y = 0;
        m_painter.setPen(QColor(palette::kBlack));
        m_painter.setFont(title);
        m_painter.drawText(QRectF(0, y, m_page.width(), lineHeight(title)), Qt::AlignLeft,
                           about.heading());
        y += 1.5 * lineHeight(title);
        const QString legend = figuretext::legend(about.shown);
        const qreal legendHeight = textHeight(legend);
        // Height kept free under the picture: 2.5 lines for the provenance, the legend, one line
        // for gaps and the footer. The gap actually used is 0.8 of a line, so 0.2 remains spare.
        const qreal below =
            2.5 * lineHeight(m_body) + legendHeight + lineHeight(m_body) + footerHeight();
        // The part that is drawn, as wide as the page unless the page is too low for that.
        const QRectF area = drawnArea(m_canvas, m_content.leaveOut);
        const qreal aspect = area.height() / area.width();
        // Height is width times aspect, so the height left over limits the width too. With an
        // aspect of 0.5 and 1000 units free, the picture is at most 2000 wide, however wide the
        // page.
        const qreal width = std::min(m_page.width(), (m_page.height() - y - below) / aspect);
        const qreal scale = width / area.width();
        m_painter.save();
        // The painter applies these in reverse to a canvas point: the crop's corner moves to the
        // origin, then the crop is scaled, then it is moved below the title.
        m_painter.translate(0, y);
        m_painter.scale(scale, scale);
        m_painter.translate(-area.topLeft());
        // The clip is set after the transformation and so is in canvas coordinates. It is needed
        // even though drawnArea ignores the left-out part, which can still lie inside the
        // rectangle around everything else.
        QRegion shown(area.toAlignedRect());
        if (!m_content.leaveOut.isEmpty())
            shown -= QRegion(m_content.leaveOut.toAlignedRect());
        m_painter.setClipRegion(shown);
        m_painter.fillRect(area, QColor(palette::kBack));
        // The picture's texts as large against it as on the screen.
        QFont pictureFont = m_canvas.font();
        // A point size grows with the device's resolution, while the painter's scale already
        // enlarges the picture. At 600 dpi a 9 point font becomes 1.44 points, which is 12 canvas
        // units, just as 9 points are 12 pixels at 96 dpi.
        pictureFont.setPointSizeF(pictureFont.pointSizeF() * kScreenDpi / m_device.logicalDpiY());
        m_canvas.replay(m_painter, pictureFont);
        // Takes back the scale and the clip, which would otherwise shrink or cut off the texts
        // below.
        m_painter.restore();
        y += width * aspect + 0.8 * lineHeight(m_body);
        m_painter.setFont(m_body);
        m_painter.drawText(QRectF(0, y, m_page.width(), 2 * lineHeight(m_body)),
                           Qt::AlignLeft | Qt::TextWordWrap, about.line());
        y += 2.5 * lineHeight(m_body);
        m_painter.drawText(QRectF(0, y, m_page.width(), legendHeight),
                           Qt::AlignLeft | Qt::TextWordWrap, legend);
    }

    qreal textHeight(const QString &text) const
    {
        if (text.isEmpty())
            return 0;
        // The box is as wide as the page and practically endless in height, so only the width
        // decides where the text wraps.
        return QFontMetricsF(m_body, &m_device)
            .boundingRect(QRectF(0, 0, m_page.width(), 1e6), Qt::TextWordWrap, text)
            .height();
    }

    void paintLine(const Line &line, qreal y)
    {
        const figuretable::Table &table = m_tables[std::size_t(line.table)];
        const QRectF box(0, y, m_page.width(), line.height);
        switch (line.kind) {
        case Line::Kind::Heading:
            m_painter.setFont(font(12, true));
            m_painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom, table.series.label);
            return;
        case Line::Kind::Summary:
            m_painter.setFont(m_body);
            m_painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                               figuretable::summary(table.series, table.run,
                                                    m_content.provenance.shown.isRandomRun()));
            return;
        case Line::Kind::Columns:
        case Line::Kind::Row: {
            const bool titles = line.kind == Line::Kind::Columns;
            const QStringList cells =
                titles ? columnTitles(table) : rowTexts(table, table.rows[std::size_t(line.row)]);
            m_painter.setFont(titles ? m_bold : m_body);
            // An eighth of the page whatever the number of columns, so that tables with fewer
            // columns still line up with the others. Each cell ends 4 points early to keep
            // right-aligned numbers apart from the next column.
            const qreal column = m_page.width() / 8;
            for (int c = 0; c < cells.size(); ++c)
                m_painter.drawText(QRectF(c * column, y, column - 4 * m_point, line.height),
                                   (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                                   cells[c]);
            if (titles) {
                m_painter.setPen(QPen(QColor(palette::kBlack), 0.5 * m_point));
                m_painter.drawLine(QPointF(0, y + line.height),
                                   QPointF(m_page.width(), y + line.height));
                // Back to the plain pen, so that the rule's width does not carry over to what is
                // drawn next.
                m_painter.setPen(QColor(palette::kBlack));
            }
            return;
        }
        }
    }

    void paintFooter(int page, int count)
    {
        m_painter.setFont(m_body);
        m_painter.setPen(QColor(palette::kBlack));
        m_painter.drawText(
            QRectF(0, m_page.height() - lineHeight(m_body), m_page.width(), lineHeight(m_body)),
            Qt::AlignRight | Qt::AlignBottom,
            QStringLiteral("Seite %1 von %2").arg(page).arg(count));
    }

    QPagedPaintDevice &m_device;
    QPainter &m_painter;
    const Canvas &m_canvas;
    const Content &m_content;
    std::vector<figuretable::Table> m_tables; // empty: the picture's page alone
    QRectF m_page;
    qreal m_point; // one typographic point in the device's units
    QFont m_body, m_bold;
    std::vector<Line> m_lines;
    std::vector<std::size_t> m_pageStarts; // the first line of each page after the picture's
};

} // namespace

// Finds the bounding box of all pixels that differ from the background, leaving out those inside
// leaveOut, and returns it in canvas units. Twice the size gives it a precision of half a unit.
QRectF drawnArea(const Canvas &canvas, const QRectF &leaveOut)
{
    // Drawn again at twice the size, and looked at for anything but the background.
    constexpr int kScale = 2;
    constexpr qreal kRoom = 6; // logical pixels around what is drawn
    QImage image(Canvas::kWidth * kScale, Canvas::kHeight * kScale, QImage::Format_RGB32);
    // An RGB32 pixel and QColor::rgb() both carry full alpha, so the scan can compare whole
    // values.
    const QRgb back = QColor(palette::kBack).rgb();
    image.fill(back);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        canvas.replay(painter);
    }
    const QRect skip =
        QRectF(leaveOut.topLeft() * kScale, leaveOut.size() * kScale).toAlignedRect();
    // The limits start inside out, so the first drawn pixel sets all four. If right is still -1
    // after the scan, nothing was drawn and the whole canvas is returned.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == back || skip.contains(x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    const QRectF whole(0, 0, Canvas::kWidth, Canvas::kHeight);
    if (right < 0)
        return whole;
    // The last pixel counts in full, hence the + 1: pixels 20 to 39 become 10 to 20 units, and 4
    // to 26 with the room, cut at the canvas's edge.
    return QRectF(QPointF(left, top) / kScale, QPointF(right + 1, bottom + 1) / kScale)
        .adjusted(-kRoom, -kRoom, kRoom, kRoom)
        .intersected(whole);
}

int paint(QPagedPaintDevice &device, const Canvas &canvas, const Content &content)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const int count = Pages(device, painter, canvas, content).paint();
    // Ending the painter finishes the output, so a failure there gives 0 even though the pages
    // were painted.
    return painter.end() ? count : 0;
}

bool paintTitledPage(QPagedPaintDevice &device, const QFont &font, const QString &title,
                     const QStringList &lines,
                     const std::function<void(QPainter &, const QRectF &)> &figures)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
    QFont text = font;
    text.setPointSizeF(10);
    QFont heading = text;
    heading.setPointSizeF(14);
    heading.setBold(true);
    painter.setFont(heading);
    const qreal headingHeight = QFontMetricsF(heading, &device).height();
    painter.drawText(QRectF(page.left(), page.top(), page.width(), headingHeight),
                     Qt::AlignLeft | Qt::TextSingleLine, title);
    painter.setFont(text);
    // The words may take up to 30 % of the page's height; the rectangle they really filled comes
    // back in used.
    const QRectF wordsArea(page.left(), page.top() + headingHeight * 1.4, page.width(),
                           page.height() * 0.3);
    QRectF used;
    painter.drawText(wordsArea, Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft,
                     lines.join(QLatin1Char('\n')), &used);
    // Figures begin one heading height below the words. The maximum keeps them under the heading
    // when there are no words and used has no extent. The callback receives all that remains down
    // to the page's lower edge.
    const qreal top = std::max(used.bottom(), wordsArea.top()) + headingHeight;
    figures(painter, QRectF(page.left(), top, page.width(), page.bottom() - top));
    return painter.end();
}

QPageLayout landscapePage()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QByteArray pdfDocument(const QString &title, const QPageLayout &layout,
                       const std::function<void(QPagedPaintDevice &)> &paintPages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Resolution and layout are set before paintPages begins a painter, since the painting code
    // takes its page size and font measures from the device.
    writer.setResolution(600);
    writer.setPageLayout(layout);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tarvo'sche Würfel"));
    // The callback must have ended its painter when it returns: the PDF is completed then, and the
    // buffer is closed right after.
    paintPages(writer);
    buffer.close();
    return bytes;
}

QByteArray pdf(const Canvas &canvas, const Content &content)
{
    return pdf(canvas, content, landscapePage());
}

QByteArray pdf(const Canvas &canvas, const Content &content, const QPageLayout &layout)
{
    return pdfDocument(content.provenance.heading(), layout,
                       [&](QPagedPaintDevice &device) { paint(device, canvas, content); });
}

} // namespace printout
