#include "report/spreadsheet.h"

#include "report/exports.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "report/trace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace spreadsheet {

namespace {

// A text of more digits than a spreadsheet's number keeps (a seed, 1956047364282315398) would
// be read as a number and rounded to 1,9560473642823E+18: written in groups of three digits
// parted by narrow spaces, it stays text, and every digit can be read and typed back.
QString textStaysText(const QString &text)
{
    constexpr int kDigitsKept = 15;
    const bool digitsOnly = !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                                           [](QChar c) { return c.isDigit(); });
    if (!digitsOnly || text.size() <= kDigitsKept)
        return text;
    QString grouped;
    for (int i = 0; i < text.size(); ++i) {
        if (i > 0 && (text.size() - i) % 3 == 0)
            grouped += QChar(0x202F);
        grouped += text[i];
    }
    return grouped;
}

QString csvText(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Kind::Empty:
        return {};
    case Cell::Kind::Text:
        return textStaysText(cell.text);
    case Cell::Kind::Integer:
        return QString::number(qint64(cell.number));
    case Cell::Kind::Decimal:
        return numbers::spreadsheet(cell.number);
    case Cell::Kind::Percent:
        return numbers::spreadsheet(100.0 * cell.number) + QLatin1Char('%');
    }
    return {};
}

// Column widths in characters of the workbook's default font, with a little room.
constexpr double kNarrowest = 8, kWidest = 60;

double characters(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Kind::Empty:
        return 0;
    case Cell::Kind::Text:
        return cell.text.size() + 2.0;
    case Cell::Kind::Integer:
        return QString::number(qint64(cell.number)).size() + 3.0;
    case Cell::Kind::Decimal:
    case Cell::Kind::Percent:
        return 12;
    }
    return 0;
}

// Excel's rules for a sheet's name: at most 31 characters, none of []:*?/\, unique whatever
// the case. The series' names keep their operators as look-alikes.
QString sheetName(const QString &wanted, QStringList &used)
{
    QString name = wanted;
    name.replace(QLatin1Char('*'), QChar(0x00d7)).replace(QLatin1Char('/'), QChar(0x2215));
    name.replace(QLatin1Char(':'), QLatin1Char('.')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('?'));
    name = name.trimmed().left(31);
    if (name.isEmpty())
        name = QStringLiteral("Tabelle");
    QString unique = name;
    for (int n = 2; used.contains(unique, Qt::CaseInsensitive); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        unique = name.left(31 - suffix.size()) + suffix;
    }
    used << unique;
    return unique;
}

// Writes one sheet's cells into the workbook's worksheet.
void fill(lxw_worksheet *worksheet, const Sheet &sheet, lxw_format *bold, lxw_format *percent,
          lxw_format *decimal)
{
    std::size_t widest = 0;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const bool heading = sheet.headings.count(r) > 0;
        const auto &row = sheet.rows[r];
        widest = std::max(widest, row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            const Cell &cell = row[c];
            const auto at = lxw_row_t(r);
            const auto column = lxw_col_t(c);
            switch (cell.kind) {
            case Cell::Kind::Empty:
                break;
            case Cell::Kind::Text:
                worksheet_write_string(worksheet, at, column, cell.text.toUtf8().constData(),
                                       heading ? bold : nullptr);
                break;
            case Cell::Kind::Integer:
                worksheet_write_number(worksheet, at, column, cell.number, nullptr);
                break;
            case Cell::Kind::Decimal:
                worksheet_write_number(worksheet, at, column, cell.number, decimal);
                break;
            case Cell::Kind::Percent:
                worksheet_write_number(worksheet, at, column, cell.number, percent);
                break;
            }
        }
    }
    // Each column as wide as its widest heading or figure; a sentence alone on its row (the
    // verdict, a note) runs on over the empty cells beside it and widens nothing.
    std::vector<double> widths(widest, kNarrowest);
    for (const auto &row : sheet.rows) {
        if (row.size() < 2)
            continue;
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], characters(row[c]));
    }
    for (std::size_t c = 0; c < widest; ++c)
        worksheet_set_column(worksheet, lxw_col_t(c), lxw_col_t(c), std::min(widths[c], kWidest),
                             nullptr);
    // Printed across, as wide as the page, as long as it takes: a table is never cut between
    // its columns, and a sheet of duels with its verdict is one page.
    worksheet_set_landscape(worksheet);
    worksheet_set_paper(worksheet, 9); // A4
    worksheet_fit_to_pages(worksheet, 1, 0);
    worksheet_repeat_rows(worksheet, 0, 0);
}

// libxlsxwriter reports its errors on standard error as well, in English and over several lines;
// the program says once, in its own words, what went wrong. Standard error is quiet while the
// library works.
class QuietStandardError
{
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && nowhere >= 0)
            ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            ::close(nowhere);
    }
    ~QuietStandardError()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;

private:
    int m_saved = -1;
};

// Why the library could not make the workbook: the system's reason where there is one (a full
// temporary folder, a size limit), in German.
QString libraryFailure(lxw_error status, int cause, const QString &folder)
{
    // The library goes on after the first failure, so errno may tell of a later, lesser one.
    const bool storage = cause == ENOSPC || cause == EDQUOT || cause == EFBIG || cause == EIO ||
                         cause == EROFS || cause == EACCES || cause == EMFILE || cause == ENFILE;
    const QString reason =
        storage ? exports::inGerman(QString::fromLocal8Bit(std::strerror(cause)))
                : QStringLiteral("der Ordner nimmt die Dateien nicht an (ist er voll?), Fehler "
                                 "%1 der Bibliothek libxlsxwriter")
                      .arg(int(status));
    return QStringLiteral("die Arbeitsmappe lässt sich im temporären Ordner „%1“ nicht "
                          "zusammenstellen: %2")
        .arg(folder, reason);
}

} // namespace

QByteArray csv(const std::vector<Sheet> &sheets)
{
    const QChar separator = QLatin1Char(';');
    // The byte order mark tells spreadsheets the file is UTF-8.
    QByteArray out = "\xef\xbb\xbf";
    for (const Sheet &sheet : sheets) {
        out += exports::csvField(sheet.name, separator) + "\r\n";
        for (const auto &row : sheet.rows) {
            QByteArrayList fields;
            for (const Cell &cell : row)
                fields << exports::csvField(csvText(cell), separator);
            out += fields.join(';') + "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

std::optional<QByteArray> workbook(const std::vector<Sheet> &sheets, const QString &title,
                                   const QString &comments, QString *error)
{
    // The library writes a file; it is made in a private temporary folder and read back.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *error =
            QStringLiteral("kein Platz für eine temporäre Datei: %1").arg(folder.errorString());
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("zahlen.xlsx")));
    QByteArray tmp = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    options.tmpdir = tmp.data();
    const QuietStandardError quiet;
    errno = 0;
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book) {
        *error = libraryFailure(LXW_ERROR_MEMORY_MALLOC_FAILED, errno, QDir::tempPath());
        return std::nullopt;
    }
    const QByteArray titleText = title.toUtf8();
    const QByteArray commentText = comments.toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char *>(titleText.constData());
    properties.comments = const_cast<char *>(commentText.constData());
    properties.author = const_cast<char *>("Tarvo'sche Würfel");
    workbook_set_properties(book, &properties);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *percent = workbook_add_format(book);
    format_set_num_format(percent, "0.00%");
    lxw_format *decimal = workbook_add_format(book);
    format_set_num_format(decimal, "0.000");
    QStringList used;
    for (const Sheet &sheet : sheets) {
        const QByteArray name = sheetName(sheet.name, used).toUtf8();
        lxw_worksheet *worksheet = workbook_add_worksheet(book, name.constData());
        if (!worksheet) {
            workbook_close(book);
            *error = QStringLiteral("die Tabelle „%1“ lässt sich nicht anlegen").arg(sheet.name);
            return std::nullopt;
        }
        fill(worksheet, sheet, bold, percent, decimal);
    }
    errno = 0;
    if (const lxw_error status = workbook_close(book); status != LXW_NO_ERROR) {
        *error = libraryFailure(status, errno, QDir::tempPath());
        return std::nullopt;
    }
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = exports::inGerman(file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

QString suffixOf(Type type)
{
    return type == Type::Workbook ? QStringLiteral("xlsx") : QStringLiteral("csv");
}

std::optional<QByteArray> figuresFile(Type type, const Provenance &provenance, QString *error)
{
    if (type == Type::MachineCsv)
        return exports::figuresCsv(provenance.shown.figures);
    const std::vector<Sheet> sheets = figureSheets(provenance);
    if (type == Type::SpreadsheetCsv)
        return csv(sheets);
    return workbook(sheets, provenance.heading(), provenance.line(), error);
}

std::optional<QByteArray> throwsFile(Type type, const Provenance &provenance,
                                     const std::vector<TracedThrow> &throws, QString *error)
{
    if (type == Type::MachineCsv) {
        QByteArray out = trace::header();
        trace::RowWriter rows;
        for (const TracedThrow &traced : throws)
            out += rows.row(traced.iteration, traced.record);
        return out;
    }
    const std::vector<Sheet> sheets = throwSheets(provenance, throws);
    if (type == Type::SpreadsheetCsv)
        return csv(sheets);
    return workbook(sheets, provenance.heading(), provenance.line(), error);
}

Type typeOfPath(const QString &path)
{
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? Type::Workbook
                                                                      : Type::MachineCsv;
}

std::optional<QByteArray> duelsFile(Type type, const dice::Faces &faces, QString *error)
{
    switch (type) {
    case Type::MachineCsv:
        return exports::duelsCsv(faces);
    case Type::SpreadsheetCsv:
        return csv(duelSheets(faces));
    case Type::Workbook:
        break;
    }
    return workbook(duelSheets(faces), QStringLiteral("Wer schlägt wen?"),
                    figuretext::facesNote(faces), error);
}

} // namespace spreadsheet
