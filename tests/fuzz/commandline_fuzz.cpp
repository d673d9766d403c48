// libFuzzer: the command-line parser never crashes, and every command line it refuses comes
// with a message. The input is split at its zero bytes into arguments.
#include "app/commandline.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<QStringList> arguments =
        decodeArguments(QList<QByteArray>{"tarvo-wuerfel"} + bytes.split('\0'), &error);
    if (!arguments) {
        if (error.trimmed().isEmpty() || oneLine(error).contains(QLatin1Char('\n')))
            std::abort(); // refused without saying why, or in more than one line
        return 0;
    }
    const std::optional<CommandLine> line = parseCommandLine(*arguments, &error);
    if (!line && error.trimmed().isEmpty())
        std::abort(); // refused without saying why
    if (line && line->offset && line->offset->size() > kOffsetBoxLength)
        std::abort(); // an offset the box cannot hold
    return 0;
}
