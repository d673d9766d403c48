#include "report/ownthrowsfile.h"

#include "report/exports.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <map>
#include <unzip.h>

namespace ownthrowsfile {

namespace {

using ownthrows::Demand;

// Rows of fields as a file lists them, each with the number a person finds it under.
struct Line
{
    int number = 0;
    QStringList fields;
};

constexpr qint64 kLargestFile = 256LL * 1024 * 1024;

QString unquoted(QString field)
{
    field = field.trimmed();
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field = field.mid(1, field.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return field;
}

QStringList fieldsOf(const QString &line, QChar separator)
{
    QStringList fields;
    for (const QString &field : line.split(separator))
        fields << unquoted(field);
    return fields;
}

// The rows of a trace, from its dice and faces columns (1-6); the others are the file's own
// reading, which the rule chosen now reads again.
Imported readLines(const std::vector<Line> &lines, int firstColumn, const QString &where,
                   const Demand &demand, const dice::Faces &faces)
{
    Imported imported;
    if (lines.empty()) {
        imported.problem = QStringLiteral("Die Datei enthält keine Würfe.");
        return imported;
    }
    if (lines.size() > std::size_t(kMostRows)) {
        imported.problem = QStringLiteral("Die Datei enthält mehr als 1.000.000 Würfe.");
        return imported;
    }
    imported.rows.reserve(lines.size());
    for (const Line &line : lines) {
        const QString text = line.fields.mid(firstColumn, 6).join(QLatin1Char(' '));
        const ownthrows::RowRead read = ownthrows::readRow(text, demand, faces);
        if (!read.row)
            return {{}, QStringLiteral("%1 %2: %3").arg(where).arg(line.number).arg(read.problem)};
        imported.rows.push_back(*read.row);
    }
    return imported;
}

bool isHeading(const QStringList &fields)
{
    const QString first = fields.value(0).toLower();
    return first == QLatin1String("die") || first == QStringLiteral("würfel") ||
           first == QStringLiteral("wuerfel") || first == QStringLiteral("würfel 1") ||
           first == QLatin1String("die1");
}

std::optional<QByteArray> unzipped(unzFile zip, const char *name)
{
    if (unzLocateFile(zip, name, 1) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    QByteArray out;
    char buffer[65536];
    int n = 0;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        out.append(buffer, n);
        if (out.size() > kLargestFile) {
            n = -1;
            break;
        }
    }
    unzCloseCurrentFile(zip);
    if (n < 0)
        return std::nullopt;
    return out;
}

// The column of a cell reference ("C7": 2), or -1 beyond the last column a workbook can have
// (XFD, 16384), so that a reference of many letters cannot overflow.
int columnOf(QStringView reference)
{
    constexpr int kColumns = 16384;
    int column = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (column > kColumns)
            return -1;
    }
    return column - 1;
}

// The sheet "Würfe" of a workbook as lines of text fields, numbered as the sheet numbers them.
std::optional<std::vector<Line>> workbookLines(const QString &path)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return std::nullopt;
    const auto close = qScopeGuard([zip] { unzClose(zip); });
    const std::optional<QByteArray> book = unzipped(zip, "xl/workbook.xml");
    const std::optional<QByteArray> relations = unzipped(zip, "xl/_rels/workbook.xml.rels");
    if (!book || !relations)
        return std::nullopt;

    QString sheetId;
    for (QXmlStreamReader xml(*book); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("sheet") &&
            xml.attributes().value(QLatin1String("name")) == QStringLiteral("Würfe"))
            sheetId = xml.attributes().value(QLatin1String("r:id")).toString();
    }
    QString target;
    for (QXmlStreamReader xml(*relations); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("Relationship") &&
            xml.attributes().value(QLatin1String("Id")) == sheetId)
            target = xml.attributes().value(QLatin1String("Target")).toString();
    }
    if (sheetId.isEmpty() || target.isEmpty())
        return std::vector<Line>{};
    if (target.startsWith(QLatin1Char('/')))
        target = target.mid(1);
    else
        target = QStringLiteral("xl/") + target;

    QStringList shared;
    if (const std::optional<QByteArray> strings = unzipped(zip, "xl/sharedStrings.xml")) {
        QString text;
        for (QXmlStreamReader xml(*strings); !xml.atEnd();) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                text.clear();
            else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
                text += xml.readElementText();
            else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("si"))
                shared << text;
        }
    }
    const std::optional<QByteArray> sheet = unzipped(zip, target.toUtf8().constData());
    if (!sheet)
        return std::nullopt;
    std::vector<Line> lines;
    QXmlStreamReader xml(*sheet);
    int column = 0;
    QString type;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            lines.push_back({xml.attributes().value(QLatin1String("r")).toInt(), {}});
        } else if (xml.name() == QLatin1String("c") && !lines.empty()) {
            column = columnOf(xml.attributes().value(QLatin1String("r")));
            type = xml.attributes().value(QLatin1String("t")).toString();
        } else if ((xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) &&
                   !lines.empty() && column >= 0 && column < 64) {
            QString value = xml.readElementText();
            if (type == QLatin1String("s"))
                value = shared.value(value.toInt());
            QStringList &fields = lines.back().fields;
            while (fields.size() <= column)
                fields << QString();
            fields[column] = value;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return lines;
}

// The rows under a trace's German heading, up to the blank line that ends its sheet.
std::vector<Line> rowsUnderHeading(const std::vector<Line> &lines, std::size_t heading)
{
    std::vector<Line> rows;
    for (std::size_t i = heading + 1; i < lines.size(); ++i) {
        if (lines[i].fields.join(QString()).trimmed().isEmpty())
            break;
        rows.push_back(lines[i]);
    }
    return rows;
}

std::optional<std::size_t> germanHeading(const std::vector<Line> &lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].fields.value(0) == QLatin1String("Iteration") &&
            lines[i].fields.value(1) == QStringLiteral("Würfel 1"))
            return i;
    return std::nullopt;
}

// The text of a file: UTF-8, or UTF-16 as a spreadsheet saves "Unicode-Text" (with its byte
// order mark, or told by the zero bytes of plain letters).
QString textOf(const QByteArray &contents)
{
    std::optional<QStringConverter::Encoding> utf16;
    if (contents.startsWith("\xff\xfe"))
        utf16 = QStringConverter::Utf16LE;
    else if (contents.startsWith("\xfe\xff"))
        utf16 = QStringConverter::Utf16BE;
    else if (contents.size() >= 2 && contents[0] != 0 && contents[1] == 0)
        utf16 = QStringConverter::Utf16LE;
    else if (contents.size() >= 2 && contents[0] == 0 && contents[1] != 0)
        utf16 = QStringConverter::Utf16BE;
    QString text = utf16 ? QStringDecoder(*utf16).decode(contents) : QString::fromUtf8(contents);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

} // namespace

Imported readCsv(const QByteArray &contents, const Demand &demand, const dice::Faces &faces)
{
    QString text = textOf(contents);
    // Lines end in LF, CR LF, or CR alone (as older spreadsheets on a Mac write them).
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList texts = text.split(QLatin1Char('\n'));
    // The German CSV separates by semicolons, the others by commas.
    const QChar separator = text.count(QLatin1Char(';')) > text.count(QLatin1Char(','))
                                ? QLatin1Char(';')
                                : QLatin1Char(',');
    std::vector<Line> lines;
    for (int i = 0; i < texts.size(); ++i) {
        lines.push_back({i + 1, fieldsOf(texts[i], separator)});
    }
    while (!lines.empty() && lines.back().fields.join(QString()).trimmed().isEmpty())
        lines.pop_back();

    // The German trace: its summary first, the throws under their heading.
    if (const std::optional<std::size_t> heading = germanHeading(lines))
        return readLines(rowsUnderHeading(lines, *heading), 1, QStringLiteral("Zeile"), demand,
                         faces);
    // The trace for programs.
    if (!lines.empty() && lines.front().fields.value(0) == QLatin1String("iteration"))
        return readLines({lines.begin() + 1, lines.end()}, 1, QStringLiteral("Zeile"), demand,
                         faces);
    // A plain CSV of dice and faces, perhaps under a heading of its own; blank lines are none.
    std::vector<Line> rows;
    for (const Line &line : lines) {
        if (line.number == 1 && isHeading(line.fields))
            continue;
        if (!line.fields.join(QString()).trimmed().isEmpty())
            rows.push_back(line);
    }
    return readLines(rows, 0, QStringLiteral("Zeile"), demand, faces);
}

Imported read(const QString &path, const Demand &demand, const dice::Faces &faces)
{
    // Only a file of its own: a device or a pipe may never end, and a FIFO's open waits.
    const QFileInfo info(path);
    if (info.isDir())
        return {{}, QStringLiteral("„%1“ ist ein Ordner, keine Datei.").arg(path)};
    if (info.exists() && !info.isFile())
        return {{},
                QStringLiteral("„%1“ ist keine gewöhnliche Datei (etwa ein Gerät oder eine "
                               "Pipe); gelesen werden nur Dateien.")
                    .arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{},
                QStringLiteral("„%1“ lässt sich nicht lesen: %2.")
                    .arg(path, exports::inGerman(file.errorString()))};
    if (file.size() > kLargestFile)
        return {{}, QStringLiteral("„%1“ ist größer als 256 MB.").arg(path)};
    const QByteArray start = file.peek(4);
    if (start.startsWith("PK\x03\x04")) {
        file.close();
        const std::optional<std::vector<Line>> lines = workbookLines(path);
        if (!lines)
            return {{}, QStringLiteral("„%1“ ist keine lesbare Arbeitsmappe.").arg(path)};
        const std::optional<std::size_t> heading = germanHeading(*lines);
        if (!heading)
            return {{},
                    QStringLiteral("Die Arbeitsmappe hat kein Blatt „Würfe“ mit den Spalten "
                                   "„Iteration“, „Würfel 1“, „Augen 1“, …")};
        return readLines(rowsUnderHeading(*lines, *heading), 1,
                         QStringLiteral("Blatt „Würfe“, Zeile"), demand, faces);
    }
    // Read no more than the limit, should the file grow while it is read.
    const QByteArray contents = file.read(kLargestFile + 1);
    if (contents.size() > kLargestFile)
        return {{}, QStringLiteral("„%1“ ist größer als 256 MB.").arg(path)};
    return readCsv(contents, demand, faces);
}

} // namespace ownthrowsfile
