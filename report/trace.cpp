#include "report/trace.h"

#include "dice/faces.h"

#include <charconv>

namespace trace {

namespace {

void appendNumber(QByteArray &line, long long n)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    line.append(digits, end - digits);
}

void appendDie(QByteArray &line, int die)
{
    const std::string_view name = dice::dieName(die);
    line.append(name.data(), qsizetype(name.size()));
}

} // namespace

QByteArray header()
{
    return "iteration,die1,face1,die2,face2,die3,face3,number,counted\n";
}

const QByteArray &RowWriter::row(int iteration, const runs::ThrowRecord &record)
{
    m_line.truncate(0); // keeps the buffer
    appendNumber(m_line, iteration);
    for (int i = 1; i <= 3; ++i) {
        if (i > record.throws) {
            m_line.append(",,");
            continue;
        }
        m_line.append(',');
        appendDie(m_line, record.drawn.die[std::size_t(i)]);
        m_line.append(',');
        appendNumber(m_line, record.values[std::size_t(i)]);
    }
    m_line.append(',');
    appendNumber(m_line, record.reading.number);
    m_line.append(record.counted ? ",1\n" : ",0\n");
    return m_line;
}

} // namespace trace
