/*
 * Tests how CSV headers are matched to a format and how rows become station records or skip
 * reasons. The recognition test passes header lists straight to CsvLayout::recognize. The row
 * tests build a two-line file from a header and one row, read it through readStations and compare
 * the joined records or the first skip reason. A whole-file test checks each fixture's detected
 * format together with all its records and skipped rows. The last test ties the README service-tag
 * table to CsvLayout::serviceTags and to the service SQL file.
 */
#include "csv/CsvLayout.h"
#include "ReadStations.h"
#include "csv/CsvStationReader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Expected message for any header that matches none of the formats.
const QString notCsvList = QStringLiteral(
    "This file is not a CHIRP, RadioReference, Uniden or Dialoom CSV file. The first line must name the columns.");

// Matching ignores case and surrounding blanks: " FREQUENCY " with "location" is still read as
// CHIRP. A talkgroup header gets its own message instead of the generic one.
TEST(CsvLayout, RecognisesFilesByTheirColumnNames)
{
    using F = CsvLayout::Format;
    const struct
    {
        QStringList header;
        std::optional<F> format;
        // Empty by default, so each recognised case also expects no message.
        QString error = {};
    } cases[] = {
        {QString(
             "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
             "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE")
             .split(u','),
         F::Chirp},
        {{" FREQUENCY ", "location"}, F::Chirp},
        {QString("Frequency Output,Frequency Input,FCC Callsign,Agency/Category,Description,Alpha Tag,"
                 "PL Output Tone,PL Input Tone,Mode,Class Station Code,Tag")
             .split(u','),
         F::RadioReference},
        {QString(
             "Frequency Output,Frequency Input,FCC Callsign,Description,Alpha Tag,PL Tone,Mode,Class Station Code,"
             "Tag,County,State")
             .split(u','),
         F::RadioReference},
        {{"Channel", "Name", "Frequency", "Modulation"}, F::Uniden},
        {{"Index", "Name", "Frequency (MHz)", "Modulation", "CTCSS/DCS"}, F::Uniden},
        {{"frequency", "dba_name", "Lockout", ""}, F::Dialoom},
        {{"Channel", "Frequency"}, F::Dialoom},
        {{"Decimal", "Hex", "Alpha Tag", "Mode", "Description", "Tag", "Category"},
         std::nullopt,
         "This file lists talkgroups, not frequencies."},
        {{"Frequency", "Name"}, std::nullopt, notCsvList},
        {{"Name", "Freq", "Location"}, std::nullopt, notCsvList},
        {{"146.52", "Call"}, std::nullopt, notCsvList},
    };
    for (const auto &c : cases) {
        QString error;
        const auto layout = CsvLayout::recognize(c.header, &error);
        // Compares optional formats, so a layout returned for a header that should fail shows up
        // as a mismatch; the joined header names the failing case.
        EXPECT_EQ(layout ? std::optional(layout->format()) : std::nullopt, c.format)
            << c.header.join(u',').toStdString();
        EXPECT_EQ(error, c.error) << c.header.join(u',').toStdString();
    }
}

struct RowCase
{
    const char *header;
    const char *row;
    QString expected; // the record, "skip: reason", or "" for a row left out without a word
};

// Each case becomes a CRLF file holding the header and its one row. Records are joined with
// newlines. If any row was skipped, the result turns into "skip: " plus the reason with its
// leading line number cut off, e.g. "2: \"abc\" is not a frequency." becomes "\"abc\" is not a
// frequency.".
void expectRows(const RowCase *begin, const RowCase *end)
{
    for (const RowCase *c = begin; c != end; ++c) {
        const StationsRead read = readStations(QByteArray(c->header) + "\r\n" + c->row + "\r\n");
        // ASSERT_EQ returns from this helper, so a file-level error stops the remaining cases from
        // being checked.
        ASSERT_EQ(read.error, QString()) << c->header;
        QString got = read.records.join(u'\n');
        if (!read.skipped.isEmpty())
            got = QStringLiteral("skip: ") + read.skipped.join(u'\n').section(QStringLiteral(": "), 1);
        EXPECT_EQ(got, c->expected) << c->header << " / " << c->row;
    }
}

// The cases show that MHz and kHz suffixes are accepted ("146520 kHz" gives 146.5200). A zero or
// empty frequency drops the row without a reason, and an empty Location gives a record with no "#"
// number.
TEST(CsvLayout, ChirpRows)
{
    // A header without a Tone column gives records without PLTone, so only the columns that are
    // present appear.
    const char *basic = "Location,Name,Frequency,Mode,Skip,Comment";
    // The Tone field picks the source: Tone uses rToneFreq, TSQL uses cToneFreq, and DTCS uses
    // DtcsCode padded to three digits (32 becomes "DCS 032"). Empty, Cross and TSQL-R give an
    // empty PLTone.
    const char *tones = "Location,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode";
    // In a semicolon file a decimal comma is read as the point: "434,42500" gives 434.4250. Extra
    // empty trailing fields are tolerated, as in the 8-field row under 6 columns, but a row of 7
    // fields whose last one is filled is skipped.
    const RowCase cases[] = {
        {basic, "7,Call,146.520000,FM,,Park",
         R"(#7 City="Park" DBA_Name="Call" Frequency="146.5200" Lockout=false Mode=2 Priority=false)"},
        {"Location,Frequency", "1, 146.52 MHz ", R"(#1 Frequency="146.5200")"},
        {"Location,Frequency", "1,146520 kHz", R"(#1 Frequency="146.5200")"},
        {"Location,Frequency", "1,0.000000", ""},
        {"Location,Frequency", "1,", ""},
        {"Location,Frequency", ",146.52", R"(Frequency="146.5200")"},
        {"Location,Frequency", "1,abc", R"(skip: "abc" is not a frequency.)"},
        {"Location,Frequency", "1,-146.52", R"(skip: "-146.52" is not a frequency.)"},
        {"Location,Frequency", "x,146.52", R"(skip: The location "x" is not a channel number.)"},
        {"Location;Name;Frequency", "1;Kanal 1;434,42500", R"(#1 DBA_Name="Kanal 1" Frequency="434.4250")"},
        {"Location,Frequency,Mode", "1,121.5,AM", R"(#1 Frequency="121.5000" Mode=1)"},
        {"Location,Frequency,Mode", "1,121.5,NAM", R"(#1 Frequency="121.5000" Mode=1)"},
        {"Location,Frequency,Mode", "1,146.52,NFM", R"(#1 Frequency="146.5200" Mode=2)"},
        {"Location,Frequency,Mode", "1,98.1,wfm", R"(#1 Frequency="98.1000" Mode=3)"},
        {"Location,Frequency,Mode", "1,145.5,DV", R"(#1 Frequency="145.5000" Mode=0)"},
        {"Location,Frequency,Mode", "1,14.2,USB", R"(#1 Frequency="14.2000" Mode=0)"},
        {"Location,Frequency,Mode", "1,146.52,Auto", R"(#1 Frequency="146.5200" Mode=0)"},
        {"Location,Frequency,Skip", "1,146.52,S", R"(#1 Frequency="146.5200" Lockout=true Priority=false)"},
        {"Location,Frequency,Skip", "1,146.52,p", R"(#1 Frequency="146.5200" Lockout=false Priority=true)"},
        {tones, "1,146.94,Tone,100.0,88.5,023", R"(#1 Frequency="146.9400" PLTone="100.0")"},
        {tones, "1,146.94,TSQL,88.5,123,023", R"(#1 Frequency="146.9400" PLTone="123.0")"},
        {tones, "1,462.5625,DTCS,88.5,88.5,32", R"(#1 Frequency="462.5625" PLTone="DCS 032")"},
        {tones, "1,146.94,,100.0,88.5,023", R"(#1 Frequency="146.9400" PLTone="")"},
        {tones, "1,146.94,Cross,100.0,88.5,023", R"(#1 Frequency="146.9400" PLTone="")"},
        {tones, "1,146.94,TSQL-R,100.0,88.5,023", R"(#1 Frequency="146.9400" PLTone="")"},
        {basic, "1,A,146.52,FM,,x,,",
         R"(#1 City="x" DBA_Name="A" Frequency="146.5200" Lockout=false Mode=2 Priority=false)"},
        {basic, "1,A,146.52,FM", "skip: The row has 4 fields, but the first line names 6 columns."},
        {basic, "1,A, B,146.52,FM,,x", "skip: The row has 7 fields, but the first line names 6 columns."},
    };
    // The mode rows show AM and NAM giving 1, FM and NFM giving 2, wfm giving 3, and DV, USB and
    // Auto giving 0.
    expectRows(std::begin(cases), std::end(cases));
}

// RadioReference records carry no "#" number. Unlike CHIRP, a row with an empty or zero frequency
// is skipped with a reason.
TEST(CsvLayout, RadioReferenceRows)
{
    // Description fills DBA_Name, and Alpha Tag fills it when Description is empty: the second
    // county row gives "FD Main". Agency/Category fills City, and Frequency Input appears in no
    // record.
    const char *county =
        "Frequency Output,Frequency Input,FCC Callsign,Agency/Category,Description,Alpha Tag,"
        "PL Output Tone,PL Input Tone,Mode,Class Station Code,Tag";
    // Has no Agency/Category column, so its record has no City; County and State pass through.
    const char *metro =
        "Frequency Output,FCC Callsign,Description,Alpha Tag,PL Tone,Mode,Class Station Code,Tag,"
        "County,State";
    // Tag sets Radio_Stat. "Law Talk" gives PP, "Hospital" and "ems tac" give PM, "Aircraft" gives
    // AV, "Ham" gives HA, and "Federal" or an unknown tag gives "". P25, DMR and NXDN give Mode 0.
    // A "293 NAC" tone gives an empty PLTone, while "114.8 PL" gives 114.8 and "023 DPL" gives
    // "DCS 023".
    const char *short_ = "Frequency Output,PL Output Tone,Mode,Tag";
    const RowCase cases[] = {
        {county, "154.43000,,KAB123,Sheriff,Sheriff Dispatch,SO Disp,114.8 PL,114.8 PL,FM,BM,Law Dispatch",
         R"(Callsign="KAB123" City="Sheriff" Class_Stat="BM" DBA_Name="Sheriff Dispatch" Frequency="154.4300" Mode=2 PLTone="114.8" Radio_Stat="PP")"},
        {county, "453.2,458.2,,Fire,,FD Main,023 DPL,,FMN,RM,Fire-Tac",
         R"(Callsign="" City="Fire" Class_Stat="RM" DBA_Name="FD Main" Frequency="453.2000" Mode=2 PLTone="DCS 023" Radio_Stat="PF")"},
        {metro, "155.475,,Mutual Aid,MA,CSQ,FM,FB2,Multi-Tac,Tarrant,TX",
         R"(Callsign="" Class_Stat="FB2" County="Tarrant" DBA_Name="Mutual Aid" Frequency="155.4750" Mode=2 PLTone="" Radio_Stat="PW" State="TX")"},
        {short_, "460.025,293 NAC,P25,Law Talk", R"(Frequency="460.0250" Mode=0 PLTone="" Radio_Stat="PP")"},
        {short_, "460.025,,DMR,Hospital", R"(Frequency="460.0250" Mode=0 PLTone="" Radio_Stat="PM")"},
        {short_, "460.025,,NXDN,ems tac", R"(Frequency="460.0250" Mode=0 PLTone="" Radio_Stat="PM")"},
        {short_, "121.95,,AM,Aircraft", R"(Frequency="121.9500" Mode=1 PLTone="" Radio_Stat="AV")"},
        {short_, "146.94,100.0 PL,FM,Ham", R"(Frequency="146.9400" Mode=2 PLTone="100.0" Radio_Stat="HA")"},
        {short_, "163.25,,FM,Federal", R"(Frequency="163.2500" Mode=2 PLTone="" Radio_Stat="")"},
        {short_, "163.25,,FM,Something New", R"(Frequency="163.2500" Mode=2 PLTone="" Radio_Stat="")"},
        {short_, ",,FM,Other", "skip: The row has no frequency."},
        {short_, "0,,FM,Other", "skip: The row has no frequency."},
        {short_, "1O4.3,,FM,Other", R"(skip: "1O4.3" is not a frequency.)"},
        {"Frequency Output,Description,Mode", "155.1,Public Works, North,FM",
         "skip: The row has 4 fields, but the first line names 3 columns."},
    };
    // The last case holds an unquoted comma inside a description, so the row has 4 fields against
    // 3 columns and is skipped.
    expectRows(std::begin(cases), std::end(cases));
}

// Delay is true for any non-zero number, including "2" and "-5", and false for "0" or empty.
// Lockout is true for Yes and Locked, and Priority is true for Yes and On. A tone of OFF or SEARCH
// gives "", while "67.0Hz" gives 67.0. As in CHIRP, a zero or empty frequency drops the row
// silently.
TEST(CsvLayout, UnidenRows)
{
    const char *header = "Channel,Name,Frequency,Modulation,CTCSS/DCS,Delay,Lockout,Priority";
    const RowCase cases[] = {
        {header, "1,Fire,154.2800,FM,OFF,2,No,Yes",
         R"(#1 DBA_Name="Fire" Delay=true Frequency="154.2800" Lockout=false Mode=2 PLTone="" Priority=true)"},
        {header, "2,Air,118.3,AM,,0,Yes,Off",
         R"(#2 DBA_Name="Air" Delay=false Frequency="118.3000" Lockout=true Mode=1 PLTone="" Priority=false)"},
        {header, "3,,155.52,NFM,DCS 023,-5,Locked,On",
         R"(#3 DBA_Name="" Delay=true Frequency="155.5200" Lockout=true Mode=2 PLTone="DCS 023" Priority=true)"},
        {header, "4,,98.1,FMB,67.0Hz,,,",
         R"(#4 DBA_Name="" Delay=false Frequency="98.1000" Lockout=false Mode=3 PLTone="67.0" Priority=false)"},
        {header, "5,,162.55,AUTO,SEARCH,0,No,No",
         R"(#5 DBA_Name="" Delay=false Frequency="162.5500" Lockout=false Mode=0 PLTone="" Priority=false)"},
        {header, "6,,0.0000,AUTO,OFF,2,No,No", ""},
        {header, "7,,,AUTO,OFF,2,No,No", ""},
        {"Index,Frequency (MHz),Modulation", "12,851.0125,WFM", R"(#12 Frequency="851.0125" Mode=3)"},
        {"Index,Frequency (MHz),Modulation", "x12,851.0125,WFM",
         R"(skip: The channel "x12" is not a channel number.)"},
    };
    // The Index header is taken as the channel column, so "x12" is refused under the word
    // "channel".
    expectRows(std::begin(cases), std::end(cases));
}

// Quoted fields keep their blanks and inner commas, and a doubled quote becomes one. Priority "-1"
// counts as true and Lockout "0" as false. "146.52 MHz" is kept as written, yet the semicolon
// file's "434,4250" becomes 434.4250. Empty Mode and Spare5 give null, and an empty Channel gives
// no "#" and no Channel key.
TEST(CsvLayout, DialoomRows)
{
    const char *header = "Frequency,DBA_Name,Priority,Lockout,Mode,Channel,PLTone,Spare5";
    const RowCase cases[] = {
        {header, R"(146.5200," Club, ""North"" ",True,False,2,9,DCS 023,-7)",
         R"(#9 Channel=9 DBA_Name=" Club, "North" " Frequency="146.5200" Lockout=false Mode=2 PLTone="DCS 023" Priority=true Spare5=-7)"},
        {header, "146.52 MHz,,-1,0,,,,",
         R"(DBA_Name="" Frequency="146.52 MHz" Lockout=false Mode=null PLTone="" Priority=true Spare5=null)"},
        {"Frequency;Lockout", "434,4250;false", R"(Frequency="434.4250" Lockout=false)"},
        {header, ",x,True,False,2,9,,", "skip: The row has no frequency."},
        {header, "146.52,x,Maybe,False,2,9,,",
         R"(skip: The Priority field holds "Maybe", which is neither True nor False.)"},
        {header, "146.52,x,True,False,FM,9,,",
         R"(skip: The Mode field holds "FM", which is not a whole number.)"},
        {header, "146.52,x,True,False,2,9,,40000",
         R"(skip: The Spare5 field holds "40000", which is not a whole number.)"},
        {header, "146.52,x,True,False,2,ch9,,",
         R"(skip: The Channel field holds "ch9", which is not a whole number.)"},
    };
    // 40000 in Spare5 is refused with the same "not a whole number" wording as "FM" or "ch9".
    expectRows(std::begin(cases), std::end(cases));
}

// Each fixture is read twice: once through CsvStationReader to check the detected format, then
// whole through readStationsFile. Skipped entries keep their line-number prefix, as in "6: The row
// has no frequency.".
TEST(CsvLayout, EachLayoutsFileReadsWhole)
{
    using F = CsvLayout::Format;
    const struct
    {
        const char *file;
        F format;
        QStringList records;
        QStringList skipped;
    } cases[] = {
        {"chirp.csv",
         F::Chirp,
         {R"(#0 City="Simplex calling" DBA_Name="CALL" Frequency="146.5200" Lockout=false Mode=2 PLTone="" Priority=false)",
          R"(#1 City="Hill, north" DBA_Name="RPT1" Frequency="146.9400" Lockout=false Mode=2 PLTone="100.0" Priority=false)",
          R"(#2 City="" DBA_Name="GUARD" Frequency="121.5000" Lockout=true Mode=1 PLTone="" Priority=false)",
          R"(#4 City="" DBA_Name="GMRS 15" Frequency="462.5625" Lockout=false Mode=2 PLTone="DCS 032" Priority=true)",
          R"(#5 City="Broadcast" DBA_Name="KZZZ" Frequency="98.1000" Lockout=false Mode=3 PLTone="" Priority=false)",
          R"(#6 City="" DBA_Name="DMR 1" Frequency="441.0000" Lockout=false Mode=0 PLTone="123.0" Priority=false)"},
         {}},
        {"radioreference.csv",
         F::RadioReference,
         {R"(Callsign="KAB123" City="Sheriff" Class_Stat="BM" DBA_Name="Sheriff Dispatch" Frequency="154.4300" Mode=2 PLTone="114.8" Radio_Stat="PP")",
          R"(Callsign="" City="Statewide" Class_Stat="FB2" DBA_Name="National Law Enforcement" Frequency="155.4750" Mode=2 PLTone="" Radio_Stat="PP")",
          R"(Callsign="WQX789" City="Fire" Class_Stat="RM" DBA_Name="FD Main" Frequency="453.2000" Mode=2 PLTone="DCS 023" Radio_Stat="PF")",
          R"(Callsign="" City="Police" Class_Stat="FB2" DBA_Name="Police Dispatch" Frequency="460.0250" Mode=0 PLTone="" Radio_Stat="PP")",
          R"(Callsign="" City="Airport" Class_Stat="FB" DBA_Name="Ground Control" Frequency="121.9500" Mode=1 PLTone="" Radio_Stat="AV")",
          R"(Callsign="" City="Parks" Class_Stat="" DBA_Name="Rangers, north district" Frequency="151.1375" Mode=2 PLTone="" Radio_Stat="")"},
         {"6: The row has no frequency."}},
        {"uniden.csv",
         F::Uniden,
         {R"(#1 DBA_Name="Fire Dispatch" Delay=true Frequency="154.2800" Lockout=false Mode=2 PLTone="" Priority=true)",
          R"(#3 DBA_Name="Tower" Delay=false Frequency="118.3000" Lockout=false Mode=1 PLTone="" Priority=false)",
          R"(#51 DBA_Name="Sheriff" Delay=true Frequency="155.5200" Lockout=true Mode=2 PLTone="DCS 023" Priority=false)",
          R"(#52 DBA_Name="KZZZ" Delay=false Frequency="98.1000" Lockout=false Mode=3 PLTone="" Priority=false)",
          R"(#53 DBA_Name="Repeater" Delay=true Frequency="146.9400" Lockout=true Mode=2 PLTone="100.0" Priority=true)"},
         {}},
        {"dialoom.csv",
         F::Dialoom,
         {R"(#1 Callsign="KEC56" Channel=1 City="Dallas" Class_Stat="FB" County="Dallas" DBA_Name="NOAA Weather" Delay=true Frequency="162.5500" Latitude="32-53-32 N" Lockout=false Longitude="97-02-25 W" Mode=2 PLTone="" Priority=false Radio_Stat="WX" Spare1="" Spare2="" Spare3=false Spare4=false Spare5=null Spare6=null State="TX")",
          R"(#2 Callsign="" Channel=2 City="" Class_Stat="" County="" DBA_Name="Marine 16, distress" Delay=false Frequency="156.8000" Latitude="" Lockout=false Longitude="" Mode=3 PLTone="" Priority=true Radio_Stat="MA" Spare1="note" Spare2="" Spare3=false Spare4=true Spare5=5 Spare6=-7 State="")",
          "#3 Callsign=\"WQX789\" Channel=3 City=\"Fort Worth\" Class_Stat=\"RM\" County=\"Tarrant\" DBA_Name=\"Fire Main\" Delay=false Frequency=\"453.2000\" Latitude=\"32.7533\" Lockout=true Longitude=\"-97.3331\" Mode=null PLTone=\"DCS 023\" Priority=false Radio_Stat=\"PF\" Spare1=\"two\nlines\" Spare2=\"\" Spare3=true Spare4=false Spare5=0 Spare6=0 State=\"TX\""},
         {}},
    };
    for (const auto &c : cases) {
        const QString path = QStringLiteral(DIALOOM_TEST_FIXTURES "/csv/") + c.file;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        CsvStationReader reader(file);
        // errorString is printed only to explain a failed open.
        ASSERT_TRUE(reader.open()) << c.file << reader.errorString().toStdString();
        EXPECT_EQ(reader.format(), c.format) << c.file;
        file.close();
        const StationsRead read = readStationsFile(path);
        EXPECT_EQ(read.error, QString()) << c.file;
        EXPECT_EQ(read.records, c.records) << c.file;
        EXPECT_EQ(read.skipped, c.skipped) << c.file;
    }
}

// The table users read is the table the reader uses, and each code is a
// service the delivered service list names as the table says.
TEST(CsvLayout, ServiceTagsAreTheTableUsersReadAndUseDeliveredCodes)
{
    // service.mdb.sql is looked for beside the station schema file.
    QFile services(QFileInfo(QStringLiteral(DIALOOM_STATION_SCHEMA)).dir().filePath("service.mdb.sql"));
    ASSERT_TRUE(services.open(QIODevice::ReadOnly)) << services.fileName().toStdString();
    const QString sql = QString::fromUtf8(services.readAll());
    // The README sits two directories above the fixtures directory.
    QFile readme(QStringLiteral(DIALOOM_TEST_FIXTURES "/../../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());

    QList<std::pair<QString, QString>> documented;
    // Captures the tag, a code of exactly two capital letters, and the service name; rows with any
    // other second cell, such as a heading or divider, do not match.
    static const QRegularExpression row(
        QStringLiteral(R"(^\|\s*([^|]+?)\s*\|\s*([A-Z]{2})\s*\|\s*([^|]+?)\s*\|)"));
    // Everything after the first "### Service tags" heading, to the end of the README, is scanned.
    for (const QString &line : text.section(QStringLiteral("### Service tags"), 1).split(u'\n')) {
        if (const auto m = row.match(line); m.hasMatch()) {
            documented.append({m.captured(1), m.captured(2)});
            // Each documented service name and code must appear in the SQL as the literal ('name',
            // 'XX').
            EXPECT_TRUE(sql.contains(QStringLiteral("('%1', '%2')").arg(m.captured(3), m.captured(2))))
                << line.toStdString();
        }
    }
    // QList comparison is ordered, so the table must list the tags in the same order as
    // serviceTags.
    EXPECT_EQ(documented, CsvLayout::serviceTags());
    // A tag is looked up upper-cased with hyphens turned into spaces, so a tag such as "Fire-Tac"
    // would be looked up as "FIRE TAC" and must still map to its code.
    for (const auto &[tag, code] : CsvLayout::serviceTags())
        EXPECT_EQ(CsvLayout::serviceCodeForTag(tag.toUpper().replace(u'-', u' ')), code) << tag.toStdString();
}

} // namespace
