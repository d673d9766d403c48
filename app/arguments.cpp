/*
 * Turns raw command-line bytes into text, quotes text for one-line messages, and settles which
 * file a path means. Decoding refuses what would not survive the way back to bytes, because the
 * file calls here encode paths again before they reach the system. outputIdentity() asks
 * isStandardOutput() first, so every name of standard output gives "-"; other targets get a string
 * that callers can compare for equality.
 */
#include "app/arguments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes as a message shows them: printable ASCII as it is, everything else as \xNN.
QString escapedBytes(const QByteArray &bytes)
{
    QString shown;
    for (const char c : bytes) {
        // Without the cast a byte such as 0xff could be negative and would be formatted as a
        // longer number; this way it gives \xff.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            shown += QLatin1Char(c);
        else
            shown += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return shown;
}

} // namespace

std::optional<QStringList> decodeArguments(const QList<QByteArray> &arguments, QString *error)
{
    QStringList decoded;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString text = QFile::decodeName(arguments[i]);
        // A byte that fits no character decodes to a replacement character, which encodes to other
        // bytes. In UTF-8 a lone 0xff comes back as three bytes, so the comparison fails.
        if (QFile::encodeName(text) != arguments[i]) {
            *error = QStringLiteral("Argument %1 ist kein gültiger Text (UTF-8) und ließe sich "
                                    "nicht so verwenden, wie es dasteht: „%2“.")
                         .arg(i)
                         .arg(escapedBytes(arguments[i]));
            return std::nullopt;
        }
        decoded << text;
    }
    return decoded;
}

QString oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            line += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            line += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            line += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f ||
                 c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph)
            line += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        // Invisible format characters, the bidi controls among them, would turn the terminal's
        // line around or hide what it quotes.
        else if (c.category() == QChar::Other_Format)
            line += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}

bool isStandardOutput(const QString &path)
{
    if (path == QLatin1String("-"))
        return true;
    struct stat out = {}, target = {};
    // A closed standard output or a path that does not exist yet fails its call and counts as "not
    // standard output".
    return ::fstat(STDOUT_FILENO, &out) == 0 &&
           ::stat(QFile::encodeName(path).constData(), &target) == 0 &&
           out.st_dev == target.st_dev && out.st_ino == target.st_ino;
}

QString outputIdentity(const QString &path)
{
    if (isStandardOutput(path))
        return QStringLiteral("-");
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // A link that points nowhere yet still says where the file will be made.
    for (int hops = 0; info.isSymLink() && !info.exists() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    struct stat status = {};
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) == 0)
        return QStringLiteral("inode:%1:%2")
            .arg(quint64(status.st_dev))
            .arg(quint64(status.st_ino));
    // Nothing exists there yet, so the folder stands in for the file. canonicalFilePath() is empty
    // when the folder is missing too; then the cleaned absolute path has to do.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}
