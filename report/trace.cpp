#include "report/trace.h"

#include "report/figuretext.h"

namespace trace {

QByteArray header()
{
    return "iteration,die1,face1,die2,face2,die3,face3,number,counted\n";
}

QByteArray row(int iteration, const runs::ThrowRecord &record)
{
    QByteArray line = QByteArray::number(iteration);
    for (int i = 1; i <= 3; ++i) {
        if (i > record.throws) {
            line += ",,";
            continue;
        }
        line += ',' + figuretext::dieName(record.drawn.die[std::size_t(i)]).toLatin1() + ',' +
                QByteArray::number(record.values[std::size_t(i)]);
    }
    line +=
        ',' + QByteArray::number(record.reading.number) + ',' + (record.counted ? '1' : '0') + '\n';
    return line;
}

} // namespace trace
