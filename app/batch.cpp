#include "app/batch.h"

#include "window/controls.h"
#include "window/exports.h"
#include "window/mainwindow.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <cstdio>

Batch::Batch(CommandLine commandLine, QObject *parent)
    : QObject(parent), m_commandLine(std::move(commandLine))
{}

Batch::~Batch() = default;

std::optional<QString> Batch::prepare()
{
    for (const QString &caption : std::as_const(m_commandLine.presses)) {
        const controls::Control *control = controls::find(caption.toStdString());
        if (!control) {
            QStringList captions;
            for (const controls::Control &known : controls::kControls)
                if (known.kind != controls::Kind::TextBox)
                    captions << QStringLiteral("„%1“").arg(QString::fromUtf8(known.caption));
            return QStringLiteral("--press „%1“: kein Knopf hat diese Aufschrift oder diesen "
                                  "Namen. Es gibt: %2.")
                .arg(caption, captions.join(QStringLiteral(", ")));
        }
        if (control->kind == controls::Kind::TextBox)
            return QStringLiteral("--press „%1“: das ist ein Textfeld, kein Knopf.").arg(caption);
    }
    // The files are opened now, so an unwritable path fails before any work; they are only put
    // in place, complete, at the end.
    auto open = [](const QString &path,
                   std::unique_ptr<QSaveFile> &file) -> std::optional<QString> {
        if (path.isEmpty() || path == QLatin1String("-"))
            return std::nullopt;
        if (std::optional<QString> problem = exports::unusablePath(path))
            return problem;
        file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly))
            return QStringLiteral("„%1“ kann nicht geschrieben werden: %2")
                .arg(path, file->errorString());
        return std::nullopt;
    };
    if (!m_commandLine.imagePath.isEmpty() && m_commandLine.imagePath != QLatin1String("-") &&
        !exports::formatFor(m_commandLine.imagePath))
        return QStringLiteral("--image „%1“: das Bild wird als .png oder .svg gespeichert.")
            .arg(m_commandLine.imagePath);
    if (auto error = open(m_commandLine.imagePath, m_image))
        return error;
    return open(m_commandLine.countsPath, m_counts);
}

void Batch::start(MainWindow &window)
{
    m_window = &window;
    waitForExpose(500);
}

void Batch::waitForExpose(int triesLeft)
{
    // The first expose draws the emblem; the presses come after it, as a user's would.
    const QWindow *window = m_window->windowHandle();
    if ((window && window->isExposed()) || triesLeft <= 0) {
        QTimer::singleShot(0, this, &Batch::pressNext);
        return;
    }
    QTimer::singleShot(10, this, [this, triesLeft] { waitForExpose(triesLeft - 1); });
}

void Batch::pressNext()
{
    if (m_next >= m_commandLine.presses.size()) {
        finish();
        return;
    }
    auto *button =
        qobject_cast<QAbstractButton *>(m_window->findControl(m_commandLine.presses[m_next++]));
    button->click();
    if (m_window->runStack().isIdle()) {
        QTimer::singleShot(0, this, &Batch::pressNext);
        return;
    }
    connect(
        &m_window->runStack(), &RunStack::becameIdle, this,
        [this] { QTimer::singleShot(0, this, &Batch::pressNext); }, Qt::SingleShotConnection);
}

void Batch::windowClosed()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished(kInterrupted, QStringLiteral("das Fenster wurde geschlossen, bevor alle Knöpfe "
                                               "gedrückt waren; es wurde nichts geschrieben."));
}

std::optional<QString> Batch::write(const QString &path, QSaveFile *file, const QByteArray &data)
{
    if (file)
        return exports::commit(*file, data);
    if (path != QLatin1String("-"))
        return std::nullopt;
    // Standard output: all of it, or a message.
    if (std::fwrite(data.constData(), 1, std::size_t(data.size()), stdout) !=
            std::size_t(data.size()) ||
        std::fflush(stdout) != 0)
        return QStringLiteral("die Standardausgabe nimmt nichts mehr an.");
    return std::nullopt;
}

void Batch::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_window->refreshNow();
    const auto format = exports::formatFor(m_commandLine.imagePath);
    if (auto error = write(
            m_commandLine.imagePath, m_image.get(),
            m_commandLine.imagePath.isEmpty()
                ? QByteArray()
                : exports::picture(m_window->canvas(), format.value_or(exports::Format::Png)))) {
        emit finished(2, *error);
        return;
    }
    if (auto error = write(m_commandLine.countsPath, m_counts.get(),
                           exports::figuresCsv(m_window->lastFigures()))) {
        emit finished(2, *error);
        return;
    }
    emit finished(0, {});
}
