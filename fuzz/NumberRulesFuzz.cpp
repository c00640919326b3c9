// Texts through val and the whole-number conversions. val over UTF-8 bytes
// (what SQL queries call) must give val's own result; CInt and CLng refuse
// exactly the texts IsNumeric refuses, agree with each other, and read back
// the numbers the profile writer prints.
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "db/SqlFunctions.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The conversion's result, or the number of the error it throws.
template <typename Convert> std::optional<std::int64_t> convert(Convert f, const QString &text, int &error)
{
    error = 0;
    try {
        return f(text);
    } catch (const RunError &e) {
        error = e.number();
        return std::nullopt;
    }
}

void checkConversions(const QString &text)
{
    const bool numeric = IsNumeric(text);
    if (IsNumeric(QVariant(text)) != numeric)
        std::abort();
    const bool blank = text.trimmed().isEmpty();
    int intError = 0;
    int longError = 0;
    const auto asInt = convert(CInt, text, intError);
    const auto asLong = convert(CLng, text, longError);
    for (const int error : {intError, longError}) {
        const int expected = blank || numeric ? RunError::Overflow : RunError::TypeMismatch;
        if (error != 0 && error != expected) {
            std::fprintf(stderr, "'%s': error %d, expected %d\n", qPrintable(text), error, expected);
            std::abort();
        }
    }
    if (asInt && (!asLong || *asLong != *asInt))
        std::abort();
    if (asLong) {
        int again = 0;
        if (convert(CLng, numericPrintForm(*asLong), again) != asLong)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const double v = val(text);
    if (!std::isfinite(v))
        std::abort();
    // SQLite hands the byte path the text as stored, which is valid UTF-8.
    const QByteArray utf8 = text.toUtf8();
    const double fast = SqlFunctions::valUtf8(utf8.constData(), int(utf8.size()));
    if (std::memcmp(&fast, &v, sizeof v) != 0 && !(fast == 0 && v == 0)) {
        std::fprintf(stderr, "'%s': val %.17g, valUtf8 %.17g\n", utf8.constData(), v, fast);
        std::abort();
    }
    checkConversions(text);
    return 0;
}
