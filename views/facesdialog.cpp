#include "views/facesdialog.h"

#include "dice/faces.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "rules/statistics.h"
#include "views/messages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Who beats whom among III, IV and V in one throw; the nine-valued die is the same whatever they
// are.
QString duelsOf(const std::optional<dice::Faces> &faces)
{
    if (!faces)
        return QStringLiteral("Sobald jeder Würfel sechs Zahlen von 1 bis 9 hat, steht hier, wer "
                              "wen schlägt.");
    std::vector<rules::Duel> duels;
    for (const rules::Duel &duel : rules::duels(*faces, 1))
        if (duel.die != dice::kNineValued && duel.opponent != dice::kNineValued)
            duels.push_back(duel);
    return figuretext::duelVerdict(duels);
}

QString momentsText(const dice::Die &die)
{
    return QStringLiteral("Mittelwert %1 · Streuung %2")
        .arg(numbers::decimal(dice::mean(die), 2), numbers::decimal(dice::spread(die), 2));
}

} // namespace

const std::array<FacesDialog::Example, 3> FacesDialog::kExamples{{
    {"btn_Kreis",
     "&Kreis zu 5/9",
     "Jeder Würfel schlägt den nächsten in 20 von 36 Würfen; alle haben den Mittelwert 5",
     {{{{2, 2, 4, 4, 9, 9}, {1, 1, 6, 6, 8, 8}, {3, 3, 5, 5, 7, 7}}}}},
    {"btn_Grime",
     "&Grime-Würfel",
     "Ein Kreis, der sich umkehrt, wenn jeder Würfel zweimal geworfen wird",
     {{{{3, 3, 3, 3, 3, 6}, {2, 2, 2, 5, 5, 5}, {1, 4, 4, 4, 4, 4}}}}},
    {"btn_Spielwuerfel",
     "&Spielwürfel",
     "Drei gewöhnliche Würfel mit 1 bis 6: keiner schlägt einen anderen",
     {{{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}}}},
}};

FacesDialog::FacesDialog(const dice::Faces &faces, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_Eigene_Wuerfel"));
    setWindowTitle(QStringLiteral("Eigene Würfel"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        QStringLiteral("Jeder Würfel hat sechs Seiten, jede mit einer Zahl von 1 bis 9; Zahlen "
                       "dürfen sich wiederholen. Die Zahlen lassen sich eintippen (etwa "
                       "„1 2 5 6 7 9“) oder mit den Feldern daneben einstellen."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *grid = new QGridLayout;
    for (int d = 1; d <= dice::kDieCount; ++d) {
        DieRow &row = m_rows[std::size_t(d - 1)];
        const QString name = figuretext::dieText(d);
        const int r = d - 1;
        auto *label = new QLabel(name + QLatin1Char(':'), this);
        grid->addWidget(label, r, 0);
        row.text = new QLineEdit(this);
        row.text->setObjectName(QStringLiteral("txt_") + name);
        row.text->setAccessibleName(QStringLiteral("Würfel %1, sechs Zahlen").arg(name));
        row.text->setMinimumWidth(
            fontMetrics().horizontalAdvance(QStringLiteral("0 0 0 0 0 0 00")));
        label->setBuddy(row.text);
        grid->addWidget(row.text, r, 1);
        // Typed, pasted or set by a screen reader: every change of the text but the dialog's own.
        connect(row.text, &QLineEdit::textChanged, this, [this, d] { typed(d); });
        for (int s = 1; s <= dice::kFaceCount; ++s) {
            auto *spin = new QSpinBox(this);
            spin->setRange(1, 9);
            spin->setObjectName(QStringLiteral("spn_%1_%2").arg(name).arg(s));
            spin->setAccessibleName(QStringLiteral("Würfel %1, Seite %2").arg(name).arg(s));
            row.spins[std::size_t(s - 1)] = spin;
            grid->addWidget(spin, r, 1 + s);
            connect(spin, &QSpinBox::valueChanged, this, [this, d] { spun(d); });
        }
        row.moments = new QLabel(this);
        row.moments->setObjectName(QStringLiteral("lbl_%1_Kennzahlen").arg(name));
        row.moments->setTextFormat(Qt::PlainText);
        grid->addWidget(row.moments, r, 2 + dice::kFaceCount);
    }
    layout->addLayout(grid);

    m_refusal = refusalLabel(QStringLiteral("lbl_Wuerfel_Fehler"), this);
    layout->addWidget(m_refusal);

    auto *duelsTitle = new QLabel(QStringLiteral("Ein Wurf, jeder gegen jeden:"), this);
    layout->addWidget(duelsTitle);
    m_duels = new QLabel(this);
    m_duels->setObjectName(QStringLiteral("lbl_Zweikaempfe"));
    m_duels->setAccessibleName(QStringLiteral("Ein Wurf, jeder gegen jeden"));
    m_duels->setTextFormat(Qt::PlainText);
    m_duels->setWordWrap(true);
    m_duels->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_duels->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Room for three duels and the circle, so the dialog does not jump as the faces change.
    m_duels->setMinimumHeight(fontMetrics().lineSpacing() * 5);
    duelsTitle->setBuddy(m_duels);
    layout->addWidget(m_duels);

    auto *examples = new QHBoxLayout;
    examples->addWidget(new QLabel(QStringLiteral("Beispiele:"), this));
    for (const Example &example : kExamples) {
        auto *button = new QPushButton(QString::fromUtf8(example.caption), this);
        button->setObjectName(QString::fromUtf8(example.objectName));
        button->setToolTip(QString::fromUtf8(example.tooltip));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, faces = example.faces] { setFaces(faces); });
        examples->addWidget(button);
    }
    examples->addStretch(1);
    layout->addLayout(examples);

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Übernehmen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QPushButton *reset = buttons->button(QDialogButtonBox::Reset);
    reset->setText(QStringLiteral("&Zurücksetzen"));
    reset->setObjectName(QStringLiteral("btn_Zuruecksetzen"));
    reset->setToolTip(QStringLiteral("Die Würfel des Programms: III 1 2 5 6 7 9, IV 1 3 4 5 8 9, "
                                     "V 2 3 4 6 7 8"));
    connect(reset, &QPushButton::clicked, this, [this] { setFaces(dice::kOwnFaces); });
    connect(buttons, &QDialogButtonBox::accepted, this, &FacesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    setFaces(faces);
}

std::optional<dice::Faces> FacesDialog::faces() const
{
    dice::Faces faces{};
    for (int d = 1; d <= dice::kDieCount; ++d) {
        const dice::Read<dice::Die> die =
            dice::readDie(m_rows[std::size_t(d - 1)].text->text().toStdString());
        if (!die.value)
            return std::nullopt;
        faces.dice[std::size_t(d - 1)] = *die.value;
    }
    return faces;
}

void FacesDialog::setFaces(const dice::Faces &faces)
{
    for (int d = 1; d <= dice::kDieCount; ++d) {
        DieRow &row = m_rows[std::size_t(d - 1)];
        const dice::Die &die = faces.dice[std::size_t(d - 1)];
        {
            const QSignalBlocker quiet(row.text);
            row.text->setText(QString::fromStdString(dice::dieText(die)));
        }
        for (std::size_t s = 0; s < die.size(); ++s) {
            const QSignalBlocker quiet(row.spins[s]);
            row.spins[s]->setValue(die[s]);
        }
    }
    showFaces();
}

void FacesDialog::typed(int die)
{
    DieRow &row = m_rows[std::size_t(die - 1)];
    // The spin boxes follow what was typed as soon as it reads as a die; the text stays as typed.
    if (const dice::Read<dice::Die> read = dice::readDie(row.text->text().toStdString());
        read.value)
        for (std::size_t s = 0; s < read.value->size(); ++s) {
            const QSignalBlocker quiet(row.spins[s]);
            row.spins[s]->setValue((*read.value)[s]);
        }
    showFaces();
}

void FacesDialog::spun(int die)
{
    DieRow &row = m_rows[std::size_t(die - 1)];
    QStringList values;
    for (const QSpinBox *spin : row.spins)
        values << QString::number(spin->value());
    {
        const QSignalBlocker quiet(row.text);
        row.text->setText(values.join(QLatin1Char(' ')));
    }
    showFaces();
}

void FacesDialog::showFaces()
{
    QStringList problems;
    dice::Faces faces{};
    for (int d = 1; d <= dice::kDieCount; ++d) {
        DieRow &row = m_rows[std::size_t(d - 1)];
        const dice::Read<dice::Die> die = dice::readDie(row.text->text().toStdString());
        if (die.value) {
            faces.dice[std::size_t(d - 1)] = *die.value;
            row.moments->setText(momentsText(*die.value));
        } else {
            row.moments->setText(QStringLiteral("–"));
            problems << figuretext::dieText(d) + QStringLiteral(": ") +
                            QString::fromStdString(die.problem);
        }
    }
    m_refusal->setText(problems.join(QLatin1Char('\n')));
    m_refusal->setVisible(!problems.isEmpty());
    setAccessibleDescription(m_refusal->text());

    m_duels->setText(duelsOf(problems.isEmpty() ? std::optional(faces) : std::nullopt));
    // A screen reader hears the label's name and, as its description, what it says now.
    m_duels->setAccessibleDescription(m_duels->text());
}

QString FacesDialog::duelsText() const
{
    return m_duels->text();
}

QString FacesDialog::refusal() const
{
    return m_refusal->text();
}

void FacesDialog::accept()
{
    if (faces()) {
        QDialog::accept();
        return;
    }
    // Refused: the dialog stays open with what was typed, at the first die that is wrong.
    for (const DieRow &row : m_rows)
        if (!dice::readDie(row.text->text().toStdString()).value) {
            row.text->setFocus();
            row.text->selectAll();
            break;
        }
    adjustSize();
}

std::optional<dice::Faces> FacesDialog::ask(QWidget *parent, const dice::Faces &current)
{
    FacesDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.faces();
}
