// libFuzzer: the offset box's reader against a plain reference written here, without the
// program's shortcuts. Any difference, or a crash, is a finding.
#include "rules/rules.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

rules::Offset reference(std::string_view text)
{
    const std::string_view blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);

    bool negative = false;
    if (text.starts_with("+")) {
        text.remove_prefix(1);
    } else if (text.starts_with("-")) {
        negative = true;
        text.remove_prefix(1);
    } else if (text.starts_with("\xE2\x88\x92")) { // U+2212 MINUS SIGN
        negative = true;
        text.remove_prefix(3);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return {0, std::string("0")};
    // Leading zeros do not count; beyond seven digits any number lies far outside -10..150.
    const std::size_t nonZero = text.find_first_not_of('0');
    const std::string_view digits =
        nonZero == std::string_view::npos ? std::string_view("0") : text.substr(nonZero);
    const long long magnitude = digits.size() > 7 ? 100000000LL : std::stoll(std::string(digits));
    const long long value = negative ? -magnitude : magnitude;
    if (value < -10)
        return {-10, std::string("-10")};
    if (value > 150)
        return {150, std::string("150")};
    return {static_cast<int>(value), std::nullopt};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const rules::Offset got = rules::readOffset(text);
    const rules::Offset want = reference(text);
    if (got.value != want.value || got.newText != want.newText)
        std::abort();
    return 0;
}
