#include "base/Coordinates.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Coordinates {

namespace {

constexpr double earthRadiusKm = 6371.0088;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Signed degrees from a text with its hemisphere letters, or nothing.
std::optional<double> parse(QStringView text, char16_t positive, char16_t negative, double limit)
{
    QString t = text.trimmed().toString().toUpper();
    if (t.isEmpty())
        return std::nullopt;
    int sign = 0; // 0 until a letter or a sign says
    const auto hemisphere = [&](QChar c) {
        if (c == positive)
            return 1;
        if (c == negative)
            return -1;
        return 0;
    };
    if (const int h = hemisphere(t.back())) {
        sign = h;
        t.chop(1);
    } else if (const int h = hemisphere(t.front())) {
        sign = h;
        t.remove(0, 1);
    }
    t = t.trimmed();
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        if (sign != 0) // "-32 S" says south twice or contradicts itself
            return std::nullopt;
        sign = t.front() == u'-' ? -1 : 1;
        t.remove(0, 1);
    }
    if (sign == 0)
        sign = 1;
    // Degrees, minutes and seconds apart by blanks, dashes, colons or their marks.
    for (const char16_t mark : {u'-', u':', u'\'', u'"', u'\u00B0', u'\u2032', u'\u2033', u'\u00BA'})
        t.replace(mark, u' ');
    const QStringList pieces = t.split(u' ', Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.size() > 3)
        return std::nullopt;
    double value = 0.0;
    double scale = 1.0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString &piece = pieces[i];
        bool ok = false;
        const double number = piece.toDouble(&ok);
        // Only the last piece may have a fraction; minutes and seconds stay under 60.
        const bool last = i == pieces.size() - 1;
        const bool digitsOnly = std::all_of(piece.begin(), piece.end(), [](QChar c) { return c.isDigit(); });
        if (!ok || !std::isfinite(number) || number < 0.0 || (!last && !digitsOnly) ||
            (i > 0 && number >= 60.0) || piece.contains(u'E'))
            return std::nullopt;
        value += number / scale;
        scale *= 60.0;
    }
    if (value > limit)
        return std::nullopt;
    return sign * value;
}

// parse() over ASCII bytes for the forms station lists use, in one pass.
// `plain` is false for anything it does not take apart itself (other
// characters, letters inside, odd number forms), which then goes to parse();
// otherwise the result is the one parse() gives, step for step.
std::optional<double> parseAscii(const char *begin, const char *end, char positive, char negative,
                                 double limit, bool &plain)
{
    plain = true;
    const auto trim = [&] {
        while (begin != end && *begin == ' ')
            ++begin;
        while (begin != end && end[-1] == ' ')
            --end;
    };
    trim();
    if (begin == end)
        return std::nullopt;
    const auto hemisphere = [&](char c) {
        c = char(c & ~0x20); // upper case, for letters
        return c == positive ? 1 : c == negative ? -1 : 0;
    };
    int sign = 0;
    if (const int h = hemisphere(end[-1])) {
        sign = h;
        --end;
    } else if (const int h = hemisphere(*begin)) {
        sign = h;
        ++begin;
    }
    trim();
    if (begin != end && (*begin == '-' || *begin == '+')) {
        if (sign != 0)
            return std::nullopt;
        sign = *begin == '-' ? -1 : 1;
        ++begin;
    }
    if (sign == 0)
        sign = 1;
    // Up to three pieces apart by separators: whole numbers are added up as
    // they are read; a fraction, allowed in the last piece only, is read once
    // the pieces are known.
    double whole[3];
    const char *pieceBegin[3];
    const char *pointAt[3];
    const char *pieceEnd[3];
    int count = 0;
    const char *p = begin;
    while (p != end) {
        const char c = *p;
        if (c == ' ' || c == '-' || c == ':' || c == '\'' || c == '"') {
            ++p;
            continue;
        }
        if (count == 3) {
            // A fourth piece, unless what follows is something parse() trims.
            plain = std::all_of(p, end, [](char k) { return k >= 0x20 && k <= 0x7E; });
            return std::nullopt;
        }
        const char *start = p;
        const char *point = nullptr;
        std::uint64_t digits = 0;
        for (; p != end; ++p) {
            const char d = *p;
            if (d >= '0' && d <= '9') {
                digits = digits * 10 + std::uint64_t(d - '0');
            } else if (d == '.' && !point) {
                point = p;
            } else if (d == ' ' || d == '-' || d == ':' || d == '\'' || d == '"') {
                break;
            } else {
                plain = false; // letters inside, a second point, other characters
                return std::nullopt;
            }
        }
        // Whole numbers of up to 15 digits are exact as doubles; longer ones,
        // a lone point or one at either end go to parse().
        if (p - start > (point ? 24 : 15) || point == start || (point && point == p - 1)) {
            plain = false;
            return std::nullopt;
        }
        whole[count] = double(digits);
        pieceBegin[count] = start;
        pointAt[count] = point;
        pieceEnd[count] = p;
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    double value = 0.0;
    double scale = 1.0;
    for (int i = 0; i < count; ++i) {
        double number = whole[i];
        if (pointAt[i]) {
            if (i < count - 1)
                return std::nullopt; // only the last piece may have a fraction
            if (std::from_chars(pieceBegin[i], pieceEnd[i], number).ptr != pieceEnd[i]) {
                plain = false;
                return std::nullopt;
            }
        }
        if (i > 0 && number >= 60.0)
            return std::nullopt;
        value += number / scale;
        scale *= 60.0;
    }
    if (value > limit)
        return std::nullopt;
    return sign * value;
}

std::optional<double> parseUtf8(const char *text, qsizetype bytes, char positive, char negative, double limit)
{
    bool plain = true;
    const auto value = parseAscii(text, text + bytes, positive, negative, limit, plain);
    if (plain)
        return value;
    return parse(QString::fromUtf8(text, bytes), char16_t(positive), char16_t(negative), limit);
}

} // namespace

std::optional<double> parseLatitude(QStringView text)
{
    return parse(text, u'N', u'S', 90.0);
}

std::optional<double> parseLongitude(QStringView text)
{
    return parse(text, u'E', u'W', 180.0);
}

std::optional<double> parseLatitudeUtf8(const char *text, qsizetype bytes)
{
    return parseUtf8(text, bytes, 'N', 'S', 90.0);
}

std::optional<double> parseLongitudeUtf8(const char *text, qsizetype bytes)
{
    return parseUtf8(text, bytes, 'E', 'W', 180.0);
}

double greatCircleKm(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = radians(lat2 - lat1);
    const double dLon = radians(lon2 - lon1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(radians(lat1)) *
                                                                   std::cos(radians(lat2)) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2.0 * earthRadiusKm * std::asin(std::sqrt(std::min(1.0, a)));
}

double initialBearing(double lat1, double lon1, double lat2, double lon2)
{
    const double phi1 = radians(lat1);
    const double phi2 = radians(lat2);
    const double dLon = radians(lon2 - lon1);
    const double y = std::sin(dLon) * std::cos(phi2);
    const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLon);
    const double degrees = std::atan2(y, x) * 180.0 / std::numbers::pi;
    return std::fmod(degrees + 360.0, 360.0);
}

} // namespace Coordinates
