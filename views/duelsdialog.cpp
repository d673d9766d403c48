#include "views/duelsdialog.h"

#include "dice/dice.h"
#include "report/exports.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "rules/statistics.h"
#include "views/dialogs.h"
#include "views/messages.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QTableWidget *duelTable(const std::vector<rules::Duel> &duels, QWidget *parent)
{
    const QStringList header = figuretext::duelColumns();
    const auto listed = std::count_if(duels.begin(), duels.end(), figuretext::listsPair);
    auto *table = new QTableWidget(int(listed), int(header.size()), parent);
    table->setHorizontalHeaderLabels(header);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    int row = 0;
    for (const rules::Duel &d : duels) {
        if (!figuretext::listsPair(d))
            continue;
        const QStringList cells{figuretext::dieText(d.die),
                                figuretext::dieText(d.opponent),
                                numbers::grouped(d.wins),
                                numbers::grouped(d.draws),
                                numbers::grouped(d.losses),
                                numbers::grouped(d.total()),
                                figuretext::percentOf(d.wins, d.total()),
                                figuretext::percentOf(d.losses, d.total())};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c < 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                         : Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, c, item);
        }
        ++row;
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The table asks for the room all its columns need, so the dialog can give it.
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    return table;
}

} // namespace

QString DuelsDialog::verdict(const dice::Faces &faces, int throws)
{
    return verdict(rules::duels(faces, throws));
}

QString DuelsDialog::verdict(const std::vector<rules::Duel> &duels)
{
    return figuretext::duelVerdict(duels);
}

DuelsDialog::DuelsDialog(const dice::Faces &faces, QWidget *parent)
    : QDialog(parent), m_faces(faces)
{
    setObjectName(QStringLiteral("dlg_Wer_schlaegt_wen"));
    setWindowTitle(QStringLiteral("Wer schlägt wen?"));
    resize(720, 520);
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        QStringLiteral("Jeder Würfel gegen jeden anderen: wer die höhere Augensumme wirft, "
                       "gewinnt. Gezählt sind alle Ausgänge beider Würfe, jedes Paar "
                       "einmal. ") +
            figuretext::pariMeaning(),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_facesNote = new QLabel(this);
    m_facesNote->setObjectName(QStringLiteral("lbl_Eigene_Wuerfel"));
    m_facesNote->setTextFormat(Qt::PlainText);
    m_facesNote->setWordWrap(true);
    layout->addWidget(m_facesNote);
    m_tabs = new QTabWidget(this);
    fillTabs();
    layout->addWidget(m_tabs, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schl&ießen"));
    QPushButton *save =
        buttons->addButton(QStringLiteral("&Speichern…"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("btn_Speichern"));
    save->setToolTip(QStringLiteral("Alle drei Tabellen als Excel-Arbeitsmappe oder CSV-Datei "
                                    "speichern"));
    connect(save, &QPushButton::clicked, this, &DuelsDialog::askToSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    layout->addWidget(buttons);
    // Wide enough for every column at every number of throws, as far as the screen allows.
    resize(sizeHint().expandedTo(QSize(720, 520)));
}

void DuelsDialog::setFaces(const dice::Faces &faces)
{
    if (faces == m_faces)
        return;
    m_faces = faces;
    const int shown = m_tabs->currentIndex();
    // The pages of the old dice go with their tables.
    while (m_tabs->count() > 0) {
        QWidget *page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        delete page;
    }
    fillTabs();
    m_tabs->setCurrentIndex(shown);
    resize(size().expandedTo(sizeHint()));
}

void DuelsDialog::fillTabs()
{
    const QString note = figuretext::facesNote(m_faces);
    m_facesNote->setText(note);
    m_facesNote->setVisible(!note.isEmpty());
    for (int throws = 1; throws <= 3; ++throws) {
        auto *page = new QWidget(m_tabs);
        auto *pageLayout = new QVBoxLayout(page);
        const std::vector<rules::Duel> duels = rules::duels(m_faces, throws);
        pageLayout->addWidget(duelTable(duels, page), 1);
        auto *verdictLabel = new QLabel(verdict(duels), page);
        verdictLabel->setWordWrap(true);
        verdictLabel->setTextFormat(Qt::PlainText);
        verdictLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        pageLayout->addWidget(verdictLabel);
        m_tabs->addTab(page, throws == 1 ? QStringLiteral("&1 Wurf")
                                         : QStringLiteral("&%1 Würfe").arg(throws));
    }
}

std::optional<QString> DuelsDialog::save(const QString &path, spreadsheet::Type type,
                                         const dice::Faces &faces)
{
    QString error;
    const std::optional<QByteArray> file = spreadsheet::duelsFile(type, faces, &error);
    if (!file)
        return exports::cannotWrite(path, error);
    return exports::writeFile(path, *file);
}

void DuelsDialog::askToSave()
{
    const std::optional<dialogs::FiguresTarget> target =
        dialogs::askFiguresTarget(this, QStringLiteral("Wer schlägt wen? speichern"),
                                  QStringLiteral("tarvo-wuerfel-wer-schlaegt-wen"), true);
    if (!target)
        return;
    if (const std::optional<QString> error = save(target->path, target->type, m_faces))
        warnPlain(this, QStringLiteral("Wer schlägt wen? speichern"), *error);
}
