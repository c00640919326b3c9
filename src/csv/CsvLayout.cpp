/*
 * Recognizes which of four CSV layouts a file uses from its header row and maps each data row of
 * that layout onto station fields. recognize() records, for each logical column, the index of the
 * header column that holds it, or -1 when absent. map() checks the row's shape, then dispatches on
 * the format to a per-format mapper that builds a Result of Record, Unused or Skipped with a
 * reason. Service tags become station codes through a fixed table, searched first by exact
 * spelling and then by a normalized key.
 */
#include "csv/CsvLayout.h"

#include "csv/CsvValues.h"
#include "csv/StationFields.h"

#include <QHash>
#include <QRegularExpression>
#include <initializer_list>

namespace {

using Result = CsvLayout::Result;

// One row of the tag table, kept as raw UTF-16 literals so the table can be constexpr.
struct TagCode
{
    const char16_t *tag;
    const char16_t *code;
};

// RadioReference service tags and the Radio_Stat codes of service.mdb they
// stand for. The README shows this table to users; keep the two alike.
constexpr TagCode tagCodes[] = {
    {u"Law Dispatch", u"PP"},  {u"Law Tac", u"PP"},    {u"Law Talk", u"PP"},       {u"Corrections", u"PP"},
    {u"Fire Dispatch", u"PF"}, {u"Fire-Tac", u"PF"},   {u"Fire-Talk", u"PF"},      {u"EMS Dispatch", u"PM"},
    {u"EMS-Tac", u"PM"},       {u"EMS-Talk", u"PM"},   {u"Hospital", u"PM"},       {u"Multi-Dispatch", u"PW"},
    {u"Multi-Tac", u"PW"},     {u"Multi-Talk", u"PW"}, {u"Interop", u"PW"},        {u"Emergency Ops", u"PW"},
    {u"Public Works", u"PO"},  {u"Schools", u"PO"},    {u"Transportation", u"PH"}, {u"Aircraft", u"AV"},
    {u"Ham", u"HA"},           {u"Business", u"IB"},   {u"Security", u"IB"},       {u"Railroad", u"LR"},
    {u"Utilities", u"IW"},     {u"Media", u"IR"},
};

// "Fire-Tac", "fire tac" and "FIRE  TAC" are one tag.
QString tagKey(QStringView tag)
{
    // Lowercases, turns hyphens into spaces, then collapses whitespace runs; e.g. "Fire-Talk"
    // becomes "fire talk".
    QString key = tag.toString().toLower();
    key.replace(u'-', u' ');
    return key.simplified();
}

Result skipped(const QString &reason)
{
    Result result;
    result.outcome = Result::Outcome::Skipped;
    result.reason = reason;
    return result;
}

Result unused()
{
    Result result;
    result.outcome = Result::Outcome::Unused;
    return result;
}

QString notAFrequency(const QString &text)
{
    return QStringLiteral("\"%1\" is not a frequency.").arg(text);
}

QString noFrequency()
{
    return QStringLiteral("The row has no frequency.");
}

// Case-insensitive match against any of the words; it serves for modes, skip letters and yes-style
// flags.
bool isOneOf(QStringView text, std::initializer_list<QStringView> words)
{
    for (const QStringView word : words)
        if (text.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Maps a mode name to the stored Mode number: AM 1, FM variants 2, wide FM 3; e.g. "NFM" gives 2.
int modeNumber(QStringView mode)
{
    if (isOneOf(mode, {u"am", u"nam"}))
        return 1;
    if (isOneOf(mode, {u"fm", u"nfm", u"fmn"}))
        return 2;
    if (isOneOf(mode, {u"wfm", u"fmb"}))
        return 3;
    return 0; // digital voice, SSB, CW, auto: the scanner chooses
}

bool isDcsCode(QStringView digits)
{
    // One to three octal digits; e.g. "023" and "7" match, while "089" does not.
    static const QRegularExpression code(QStringLiteral("^[0-7]{1,3}$"));
    return code.match(digits).hasMatch();
}

// A channel number, or the reason it is not one; an empty text is no number.
std::optional<int> channelNumber(const QString &text, bool *ok)
{
    *ok = true;
    // An empty text keeps *ok true but gives no number, so a missing channel is not an error.
    if (text.isEmpty())
        return std::nullopt;
    // A failed conversion or a negative number sets *ok false; e.g. "-3" and "3a" both make the
    // row skip.
    const int number = text.toInt(ok);
    *ok = *ok && number >= 0;
    return *ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

std::optional<CsvLayout> CsvLayout::recognize(const QStringList &header, QString *error)
{
    // Header names are trimmed and lowercased once, so every lookup below compares against
    // lowercase literals.
    QStringList names;
    names.reserve(header.size());
    for (const QString &name : header)
        names << name.trimmed().toLower();
    // Tries the wanted names in the order given and returns the index of the first one found; a
    // repeated header name resolves to its first column.
    const auto find = [&](std::initializer_list<QStringView> wanted) {
        for (const QStringView w : wanted) {
            const auto at = names.indexOf(w);
            if (at >= 0)
                return int(at);
        }
        return -1;
    };
    const auto named = [&](std::initializer_list<QStringView> wanted) { return find(wanted) >= 0; };

    // The talkgroup test comes first, so such a file is refused with its own message instead of
    // being matched or reported as unknown.
    if (named({u"decimal"}) && named({u"hex"}) && named({u"alpha tag"}) &&
        !named({u"frequency", u"frequency output", u"frequency (mhz)"})) {
        *error = QStringLiteral("This file lists talkgroups, not frequencies.");
        return std::nullopt;
    }
    // The tests run in order, and each later format only sees headers the earlier ones rejected; a
    // header naming both location and frequency is always Format::Chirp.
    if (named({u"location"}) && named({u"frequency"})) {
        CsvLayout layout(Format::Chirp, header.size());
        auto &at = layout.m_index;
        at[Location] = find({u"location"});
        at[Frequency] = find({u"frequency"});
        at[Name] = find({u"name"});
        at[Comment] = find({u"comment"});
        at[Mode] = find({u"mode"});
        at[Skip] = find({u"skip"});
        at[ToneMode] = find({u"tone"});
        at[RToneFreq] = find({u"rtonefreq"});
        at[CToneFreq] = find({u"ctonefreq"});
        at[DtcsCode] = find({u"dtcscode"});
        return layout;
    }
    // Any header with "frequency output" is Format::RadioReference; the tone column may have
    // either name, and the first is preferred.
    if (named({u"frequency output"})) {
        CsvLayout layout(Format::RadioReference, header.size());
        auto &at = layout.m_index;
        at[Frequency] = find({u"frequency output"});
        at[Callsign] = find({u"fcc callsign"});
        at[Description] = find({u"description"});
        at[AlphaTag] = find({u"alpha tag"});
        at[Agency] = find({u"agency/category"});
        at[County] = find({u"county"});
        at[State] = find({u"state"});
        at[OutputTone] = find({u"pl output tone", u"pl tone"});
        at[Mode] = find({u"mode"});
        at[ClassStation] = find({u"class station code"});
        at[Tag] = find({u"tag"});
        return layout;
    }
    // Format::Uniden needs a channel or index column, a frequency column and a modulation column.
    if (named({u"channel", u"index"}) && named({u"frequency", u"frequency (mhz)"}) &&
        named({u"modulation"})) {
        CsvLayout layout(Format::Uniden, header.size());
        auto &at = layout.m_index;
        at[Location] = find({u"channel", u"index"});
        at[Frequency] = find({u"frequency", u"frequency (mhz)"});
        at[Mode] = find({u"modulation"});
        at[Name] = find({u"name"});
        at[Tone] = find({u"ctcss/dcs"});
        at[Lockout] = find({u"lockout"});
        at[Priority] = find({u"priority"});
        at[Delay] = find({u"delay"});
        return layout;
    }
    const QVector<FieldDef> &fields = stationFields();
    const auto isField = [&](const QString &name) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const FieldDef &f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    // Format::Dialoom requires each non-empty header name to be a station field name, compared
    // without case, so one unknown column rejects the file.
    if (named({u"frequency"}) && std::all_of(names.begin(), names.end(),
                                             [&](const QString &n) { return n.isEmpty() || isField(n); })) {
        CsvLayout layout(Format::Dialoom, header.size());
        // m_fieldIndex gets one entry per station field, in stationFields() order, which
        // mapDialoom relies on when it walks both lists together.
        for (const FieldDef &field : fields)
            layout.m_fieldIndex << find({QStringView(field.name.toLower())});
        return layout;
    }
    *error = QStringLiteral(
        "This file is not a CHIRP, RadioReference, Uniden or Dialoom CSV file. The first line must name the columns.");
    return std::nullopt;
}

QString CsvLayout::serviceCodeForTag(QStringView tag)
{
    // Both hashes are built once, on first use; one keys the tags as written, the other by tagKey.
    static const auto [exact, byKey] = [] {
        QHash<QString, QString> asWritten, byKey;
        for (const TagCode &entry : tagCodes) {
            asWritten.insert(QString::fromUtf16(entry.tag), QString::fromUtf16(entry.code));
            byKey.insert(tagKey(entry.tag), QString::fromUtf16(entry.code));
        }
        return std::pair(asWritten, byKey);
    }();
    // Exports spell the tags alike, so the exact spelling is the quick way in.
    if (const auto it = exact.constFind(tag.toString()); it != exact.cend())
        return *it;
    // A tag found in neither hash gives an empty code.
    return byKey.value(tagKey(tag));
}

QList<std::pair<QString, QString>> CsvLayout::serviceTags()
{
    QList<std::pair<QString, QString>> tags;
    for (const TagCode &entry : tagCodes)
        tags.append({QString::fromUtf16(entry.tag), QString::fromUtf16(entry.code)});
    return tags;
}

// Marks each header column that some mapping reads and leaves the others false; both the column
// indices and the station-field indices are scanned, so it covers every format.
QList<bool> CsvLayout::columnsRead() const
{
    QList<bool> read(m_columns, false);
    for (const int at : m_index)
        if (at >= 0)
            read[at] = true;
    for (const int at : m_fieldIndex)
        if (at >= 0)
            read[at] = true;
    return read;
}

QString CsvLayout::value(const CsvRow &row, Column column) const
{
    const int at = m_index[column];
    // An absent column reads as empty text; present values are trimmed.
    return at < 0 ? QString() : row.fields[at].trimmed();
}

CsvLayout::Result CsvLayout::map(const CsvRow &row, bool decimalComma) const
{
    // Rows the reader flagged as oversized are skipped before any field is looked at.
    switch (row.problem) {
    case CsvRow::Problem::TooLong:
        return skipped(QStringLiteral("The row is longer than a million characters."));
    case CsvRow::Problem::TooManyFields:
        return skipped(QStringLiteral("The row has more than a thousand fields."));
    case CsvRow::Problem::None: break;
    }
    // Old exports leave commas in names unquoted; such a row cannot be placed.
    // Empty fields past the last column (a trailing comma) lose nothing.
    bool fits = row.fields.size() >= m_columns;
    // E.g. with a 5-column header, a row of 6 fields fits when the sixth is blank; a row of 4
    // fields, or of 6 with a non-blank sixth, is skipped.
    for (qsizetype i = m_columns; fits && i < row.fields.size(); ++i)
        fits = row.fields[i].trimmed().isEmpty();
    // This size check is what lets value() and mapDialoom index row.fields by header position.
    if (!fits)
        return skipped(QStringLiteral("The row has %1 fields, but the first line names %2 columns.")
                           .arg(row.fields.size())
                           .arg(m_columns));

    Result result;
    switch (m_format) {
    case Format::Chirp: result = mapChirp(row, decimalComma); break;
    case Format::RadioReference: result = mapRadioReference(row, decimalComma); break;
    case Format::Uniden: result = mapUniden(row, decimalComma); break;
    case Format::Dialoom: result = mapDialoom(row, decimalComma); break;
    }
    // The line number is set on every result, so skipped and unused results carry it too.
    result.record.line = row.line;
    return result;
}

// The opening of a memory row in CHIRP and Uniden files: an empty or zero
// frequency is an unused memory, text that is not a frequency or a channel
// that is not a number skips the row. False when the row ends there.
bool CsvLayout::startMemory(const CsvRow &row, bool decimalComma, const QString &channelWord,
                            Result &result) const
{
    const QString frequency = value(row, Frequency);
    // An empty frequency counts as zero, so an empty memory is Unused rather than Skipped.
    const auto mhz =
        frequency.isEmpty() ? std::optional<double>(0.0) : CsvValues::frequencyMhz(frequency, decimalComma);
    if (!mhz) {
        result = skipped(notAFrequency(frequency));
        return false;
    }
    // Only a parsed value of exactly zero marks the memory unused.
    if (*mhz == 0.0) {
        result = unused();
        return false;
    }
    bool ok = true;
    const QString channel = value(row, Location);
    // An empty channel leaves record.channel without a value and does not skip the row.
    result.record.channel = channelNumber(channel, &ok);
    if (!ok) {
        result = skipped(QStringLiteral("The %1 \"%2\" is not a channel number.").arg(channelWord, channel));
        return false;
    }
    // The stored frequency is the parsed value as frequencyText renders it, not the text from the
    // file.
    result.record.fields.insert(QStringLiteral("Frequency"), CsvValues::frequencyText(*mhz, 4));
    return true;
}

CsvLayout::Result CsvLayout::mapChirp(const CsvRow &row, bool decimalComma) const
{
    Result result;
    if (!startMemory(row, decimalComma, QStringLiteral("location"), result))
        return result;
    QVariantMap &fields = result.record.fields;
    // Each column is copied only when the header named it, so an absent column leaves the station
    // field unset rather than empty.
    if (has(Name))
        fields.insert(QStringLiteral("DBA_Name"), value(row, Name));
    if (has(Comment))
        fields.insert(QStringLiteral("City"), value(row, Comment));
    if (has(Mode))
        fields.insert(QStringLiteral("Mode"), modeNumber(value(row, Mode)));
    if (has(Skip)) {
        const QString skip = value(row, Skip);
        fields.insert(QStringLiteral("Lockout"), isOneOf(skip, {u"S"}));
        fields.insert(QStringLiteral("Priority"), isOneOf(skip, {u"P"}));
    }
    // The tone mode picks which column is read: Tone reads rToneFreq, TSQL reads cToneFreq, and
    // DTCS reads the code when it is one to three octal digits; any other mode, empty included,
    // stores an empty PLTone.
    if (has(ToneMode)) {
        const QString mode = value(row, ToneMode);
        QString tone;
        if (isOneOf(mode, {u"tone"}))
            tone = CsvValues::plTone(value(row, RToneFreq), decimalComma);
        else if (isOneOf(mode, {u"tsql"}))
            tone = CsvValues::plTone(value(row, CToneFreq), decimalComma);
        else if (isOneOf(mode, {u"dtcs"}) && isDcsCode(value(row, DtcsCode)))
            tone = CsvValues::dcsText(value(row, DtcsCode));
        fields.insert(QStringLiteral("PLTone"), tone);
    }
    result.outcome = Result::Outcome::Record;
    return result;
}

CsvLayout::Result CsvLayout::mapRadioReference(const CsvRow &row, bool decimalComma) const
{
    // Unlike the memory formats, an empty or zero frequency here skips the row with a reason
    // instead of marking it unused.
    const QString frequency = value(row, Frequency);
    if (frequency.isEmpty())
        return skipped(noFrequency());
    const auto mhz = CsvValues::frequencyMhz(frequency, decimalComma);
    if (!mhz)
        return skipped(notAFrequency(frequency));
    if (*mhz == 0.0)
        return skipped(noFrequency());

    Result result;
    QVariantMap &fields = result.record.fields;
    fields.insert(QStringLiteral("Frequency"), CsvValues::frequencyText(*mhz, 4));
    if (has(Callsign))
        fields.insert(QStringLiteral("Callsign"), value(row, Callsign));
    // The description is used when present; an empty one falls back to the alpha tag.
    if (has(Description) || has(AlphaTag)) {
        const QString description = value(row, Description);
        fields.insert(QStringLiteral("DBA_Name"), description.isEmpty() ? value(row, AlphaTag) : description);
    }
    if (has(Agency))
        fields.insert(QStringLiteral("City"), value(row, Agency));
    if (has(County))
        fields.insert(QStringLiteral("County"), value(row, County));
    if (has(State))
        fields.insert(QStringLiteral("State"), value(row, State));
    if (has(OutputTone))
        fields.insert(QStringLiteral("PLTone"), CsvValues::plTone(value(row, OutputTone), decimalComma));
    if (has(Mode))
        fields.insert(QStringLiteral("Mode"), modeNumber(value(row, Mode)));
    if (has(ClassStation))
        fields.insert(QStringLiteral("Class_Stat"), value(row, ClassStation));
    // A tag that is not in the table stores an empty Radio_Stat.
    if (has(Tag))
        fields.insert(QStringLiteral("Radio_Stat"), serviceCodeForTag(value(row, Tag)));
    result.outcome = Result::Outcome::Record;
    return result;
}

CsvLayout::Result CsvLayout::mapUniden(const CsvRow &row, bool decimalComma) const
{
    Result result;
    if (!startMemory(row, decimalComma, QStringLiteral("channel"), result))
        return result;
    QVariantMap &fields = result.record.fields;
    if (has(Name))
        fields.insert(QStringLiteral("DBA_Name"), value(row, Name));
    // Mode is inserted without a has() check because recognize() required a modulation column for
    // this format.
    fields.insert(QStringLiteral("Mode"), modeNumber(value(row, Mode)));
    if (has(Tone))
        fields.insert(QStringLiteral("PLTone"), CsvValues::plTone(value(row, Tone), decimalComma));
    // Lockout accepts one more word than Priority: "locked" counts only for lockout.
    if (has(Lockout))
        fields.insert(QStringLiteral("Lockout"),
                      isOneOf(value(row, Lockout), {u"yes", u"locked", u"on", u"true", u"1"}));
    if (has(Priority))
        fields.insert(QStringLiteral("Priority"),
                      isOneOf(value(row, Priority), {u"yes", u"on", u"true", u"1"}));
    if (has(Delay)) {
        // A delay is a number of seconds; any but zero means the scanner waits.
        const QString delay = value(row, Delay);
        // A numeric delay counts by value, e.g. "2" gives true and "0" false; text that is not a
        // number falls back to yes, on or true.
        const auto seconds = CsvValues::number(delay, decimalComma);
        fields.insert(QStringLiteral("Delay"),
                      seconds ? *seconds != 0.0 : isOneOf(delay, {u"yes", u"on", u"true"}));
    }
    result.outcome = Result::Outcome::Record;
    return result;
}

CsvLayout::Result CsvLayout::mapDialoom(const CsvRow &row, bool decimalComma) const
{
    const QVector<FieldDef> &defs = stationFields();
    Result result;
    QVariantMap &fields = result.record.fields;
    // Walks the station fields and m_fieldIndex in step; fields without a column are left out of
    // the record.
    for (qsizetype i = 0; i < defs.size(); ++i) {
        const int at = m_fieldIndex[i];
        if (at < 0)
            continue;
        const FieldDef &def = defs[i];
        const QString &raw = row.fields[at];
        const QString text = raw.trimmed();
        // The frequency is checked but stored as written, with only a decimal comma changed to a
        // point; e.g. with decimalComma, "162,550" is stored as "162.550".
        if (def.name == u"Frequency") {
            if (text.isEmpty())
                return skipped(noFrequency());
            if (!CsvValues::frequencyMhz(text, decimalComma))
                return skipped(notAFrequency(text));
            fields.insert(def.name, decimalComma ? QString(text).replace(u',', u'.') : text);
            continue;
        }
        switch (def.kind) {
        case FieldKind::YesNo: {
            // An empty yes/no cell reads as false; any other text must be recognized by yesNo, or
            // the row is skipped.
            const auto yes = text.isEmpty() ? std::optional<bool>(false) : CsvValues::yesNo(text);
            if (!yes)
                return skipped(QStringLiteral("The %1 field holds \"%2\", which is neither True nor False.")
                                   .arg(def.name, text));
            fields.insert(def.name, *yes);
            break;
        }
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::Counter: {
            // An empty number stores a null value, except for a Counter, which is left out.
            if (text.isEmpty()) {
                if (def.kind != FieldKind::Counter)
                    fields.insert(def.name, QVariant());
                break;
            }
            bool ok = false;
            const int number = text.toInt(&ok);
            // A SmallInt must fit 16 bits, -32768 to 32767; e.g. 40000 skips the row.
            if (!ok || (def.kind == FieldKind::SmallInt && (number < -32768 || number > 32767)))
                return skipped(QStringLiteral("The %1 field holds \"%2\", which is not a whole number.")
                                   .arg(def.name, text));
            fields.insert(def.name, number);
            // A Counter value also becomes the record's channel number.
            if (def.kind == FieldKind::Counter)
                result.record.channel = number;
            break;
        }
        default:
            // Texts come back exactly as written, blanks and all.
            fields.insert(def.name, raw);
            break;
        }
    }
    result.outcome = Result::Outcome::Record;
    return result;
}
