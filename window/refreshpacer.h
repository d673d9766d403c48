#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Paces the screen behind the drawing: however often the picture changes, `refresh` comes at
// most once per display frame, and at once when asked for.
class RefreshPacer : public QObject
{
    Q_OBJECT

public:
    // The interval is one frame of the primary screen, or 16 ms where its rate is unknown.
    explicit RefreshPacer(QObject *parent = nullptr);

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
    QElapsedTimer m_sinceRefresh;
    int m_interval = 16;
};
