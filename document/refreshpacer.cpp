#include "document/refreshpacer.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

int frameOfPrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->refreshRate() > 1 ? std::max(1, qRound(1000.0 / screen->refreshRate()))
                                               : 16;
}

RefreshPacer::Clock monotonicClock()
{
    QElapsedTimer started;
    started.start();
    return [started] { return started.elapsed(); };
}

} // namespace

RefreshPacer::RefreshPacer(QObject *parent)
    : RefreshPacer(monotonicClock(), frameOfPrimaryScreen(), parent)
{}

RefreshPacer::RefreshPacer(Clock clock, int interval, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_interval(interval)
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire a little early; the screen is refreshed at most once per frame.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RefreshPacer::refreshNow);
    m_lastRefresh = m_clock();
}

void RefreshPacer::schedule()
{
    if (m_timer.isActive())
        return;
    // Only the rest of the frame that began with the last refresh.
    const qint64 wait = m_interval - (m_clock() - m_lastRefresh);
    m_timer.start(static_cast<int>(std::clamp<qint64>(wait, 0, m_interval)));
}

void RefreshPacer::refreshNow()
{
    m_timer.stop();
    m_lastRefresh = m_clock();
    emit refresh();
}
