#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Paces the screen behind the drawing: however often the picture changes, `refresh` comes at
// most once per display frame, and at once when asked for.
class RefreshPacer : public QObject
{
    Q_OBJECT

public:
    // Milliseconds from any fixed moment.
    using Clock = std::function<qint64()>;

    // The interval is one frame of the primary screen, or 16 ms where its rate is unknown.
    explicit RefreshPacer(QObject *parent = nullptr);
    // Frames of `interval` ms on `clock`: a test sets the time itself.
    RefreshPacer(Clock clock, int interval, QObject *parent = nullptr);

    // Something changed: `refresh` comes at the next frame.
    void schedule();
    // `refresh` now, and the next frame counts from here.
    void refreshNow();

    // The shortest time between two refreshes during a run, in milliseconds.
    int interval() const { return m_interval; }
    // Fires for each paced refresh.
    const QTimer &timer() const { return m_timer; }

signals:
    void refresh();

private:
    QTimer m_timer;
    Clock m_clock;
    qint64 m_lastRefresh = 0;
    int m_interval = 16;
};
