#include "canvas/emblem.h"

#include "canvas/canvas.h"
#include "canvas/palette.h"

#include <QEvent>
#include <QWindow>
#include <cmath>

void Emblem_zeichnen(Canvas &canvas, float x, float y, float r, int red, int green, int blue)
{
    // Every intermediate value is worked out in double precision and kept as a float.
    const QRgb c = qRgb(red, green, blue);
    const double R = r;
    canvas.Strichbreite(1);
    const float X = static_cast<float>(std::floor(double(x)));
    const float Y = static_cast<float>(std::floor(double(y)));
    const float m = static_cast<float>(R * std::sqrt(3.0));
    canvas.Kreis(X, Y, R, c);
    canvas.Linie(double(X) - m, double(Y) + R, double(X) + m, double(Y) + R, c);
    canvas.Linie(double(X) - m, double(Y) + R, X, double(Y) - 2.0 * R, c);
    const float Px = static_cast<float>(double(X) + R / 2.0);
    const float Py = static_cast<float>(double(Y) - double(m) / 2.0);
    const float Qx = static_cast<float>(double(Px) + R / 4.0);
    const float Qy = static_cast<float>(double(Py) - double(m) / 4.0);
    canvas.Linie(Px, Py, Qx, Qy, c);
    canvas.Linie(Qx, Qy, double(Qx) - double(m) / 4.0, double(Qy) + R / 8.0, c);
    canvas.Linie(Qx, Qy, double(Qx) + double(m) / 50.0, double(Qy) + R / 2.5, c);
    canvas.Kreis(double(X) - m, double(Y) + R, m, c, 5.6, 1.58);
    canvas.Strichbreite(1);
}

namespace {

// The emblem's place and size, as the paint handler draws it.
constexpr float kEmblemX = 12500;
constexpr float kEmblemY = 11000;
constexpr float kEmblemRadius = 100;
constexpr QRgb kEmblemColour = palette::kRed;

class ExposeWatcher : public QObject
{
public:
    ExposeWatcher(QWindow &window, Canvas &canvas) : QObject(&window), m_canvas(canvas) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            Emblem_zeichnen(m_canvas, kEmblemX, kEmblemY, kEmblemRadius, qRed(kEmblemColour),
                            qGreen(kEmblemColour), qBlue(kEmblemColour));
        return false;
    }

private:
    Canvas &m_canvas;
};

} // namespace

QRectF emblemArea()
{
    // The triangle reaches √3 radii to either side and two radii up; its arc one more; the lines
    // are a pixel wide.
    const double reach = 2 * std::sqrt(3.0) * kEmblemRadius;
    const QPointF topLeft = Canvas::toPixels(kEmblemX - reach, kEmblemY - reach);
    const QPointF bottomRight = Canvas::toPixels(kEmblemX + reach, kEmblemY + reach);
    return QRectF(topLeft, bottomRight).adjusted(-2, -2, 2, 2);
}

void drawEmblemOnExposes(QWindow &window, Canvas &canvas)
{
    window.installEventFilter(new ExposeWatcher(window, canvas));
}
