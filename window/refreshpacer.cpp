#include "window/refreshpacer.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

RefreshPacer::RefreshPacer(QObject *parent) : QObject(parent)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen();
        screen && screen->refreshRate() > 1)
        m_interval = std::max(1, qRound(1000.0 / screen->refreshRate()));
    m_timer.setSingleShot(true);
    // A coarse timer may fire a little early; the screen is refreshed at most once per frame.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RefreshPacer::refreshNow);
    m_sinceRefresh.start();
}

void RefreshPacer::schedule()
{
    if (m_timer.isActive())
        return;
    const qint64 wait = m_interval - m_sinceRefresh.elapsed();
    m_timer.start(static_cast<int>(std::clamp<qint64>(wait, 0, m_interval)));
}

void RefreshPacer::refreshNow()
{
    m_timer.stop();
    m_sinceRefresh.restart();
    emit refresh();
}
