// libFuzzer: the command-line parser never crashes, and every command line it refuses comes
// with a message. The input is split at its zero bytes into arguments.
#include "app/commandline.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList arguments{QStringLiteral("tarvo-wuerfel")};
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &argument : bytes.split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    QString error;
    const std::optional<CommandLine> line = parseCommandLine(arguments, &error);
    if (!line && error.trimmed().isEmpty())
        std::abort(); // refused without saying why
    if (line && line->offset && line->offset->size() > kOffsetBoxLength)
        std::abort(); // an offset the box cannot hold
    return 0;
}
