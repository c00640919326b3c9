/*
 * Feeds in-memory CSV text to readStations and checks how the station reader answers. Some files
 * are refused outright with one error and no records. In others, bad rows are skipped with a
 * line-numbered reason while the good rows still come through. Columns that are not read still
 * count, and an unclosed quote stops reading after the rows before it. Expectations compare whole
 * message strings and describe() output, so any change of wording or field formatting in the
 * reader shows up here.
 */
#include "ReadStations.h"

#include <gtest/gtest.h>

namespace {

const char *chirpHeader = "Location,Name,Frequency\r\n";

TEST(CsvStationReader, RefusesFilesThatAreNoStationListWithTheReason)
{
    // Two named columns plus 10,000 more, far past the thousand-column limit the expected message
    // states.
    QByteArray wideHeader = "Location,Frequency";
    for (int i = 0; i < 10000; ++i)
        wideHeader += ",Column";
    const struct
    {
        const char *what;
        QByteArray bytes;
        // Compared as whole strings: a file of only comment and blank lines gets the same message
        // as one with no bytes at all.
        QString error;
    } cases[] = {
        {"empty", "", "This file is empty."},
        {"comments only", "# Bank 1\r\n\r\n# Bank 2\r\n", "This file is empty."},
        {"not text", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "This file is not a text file, so it cannot be a list of stations."},
        {"header only", chirpHeader,
         "This file has only the line that names the columns; there are no stations below it."},
        {"10,000 columns", wideHeader + "\r\n1,146.52\r\n",
         "The first line names more than a thousand columns. This file is not a CHIRP, RadioReference, Uniden or Dialoom CSV file."},
        {"10 MB line", QByteArray(10 * 1024 * 1024, 'L') + "\r\n1,146.52\r\n",
         "The first line is longer than a million characters. This file is not a CHIRP, RadioReference, Uniden or Dialoom CSV file."},
        {"unterminated quote in the header", "Location,\"Frequency\r\n1,146.52\r\n",
         "The quoted field that begins on line 1 has no closing quote, so the file cannot be read past it."},
        {"talkgroups",
         "Decimal,Hex,Alpha Tag,Mode,Description,Tag,Category\r\n1001,3e9,PD Disp,D,Police,Law Dispatch,City\r\n",
         "This file lists talkgroups, not frequencies."},
        {"other CSV", "Date,Amount\r\n2026-01-02,12.50\r\n",
         "This file is not a CHIRP, RadioReference, Uniden or Dialoom CSV file. The first line must name the columns."},
    };
    for (const auto &c : cases) {
        const StationsRead read = readStations(c.bytes);
        EXPECT_EQ(read.error, c.error) << c.what;
        EXPECT_TRUE(read.records.isEmpty()) << c.what;
    }
}

TEST(CsvStationReader, BadRowsAreListedAndTheGoodOnesAllComeThrough)
{
    QByteArray wide = "5,W";
    for (int i = 0; i < 10000; ++i)
        wide += ",x";
    const QByteArray bytes = QByteArray(chirpHeader) + "1,A,146.52\r\n" + "2,B,146.5x\r\n" + "3,C\r\n" +
                             "4,\"" + QByteArray(10 * 1024 * 1024, 'n') + "\",146.52\r\n" + wide + "\r\n" +
                             "6,F,146.58\r\n";
    const StationsRead read = readStations(bytes);
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.records, (QStringList{R"(#1 DBA_Name="A" Frequency="146.5200")",
                                         R"(#6 DBA_Name="F" Frequency="146.5800")"}));
    EXPECT_EQ(read.skipped, (QStringList{R"(3: "146.5x" is not a frequency.)",
                                         "4: The row has 2 fields, but the first line names 3 columns.",
                                         "5: The row is longer than a million characters.",
                                         "6: The row has more than a thousand fields."}));
}

// Columns no station field comes from are not kept, yet their text still
// counts: a row with text only there is reported, an oversized one is caught.
TEST(CsvStationReader, ColumnsThatAreNotReadStillCount)
{
    const QByteArray bytes = QByteArray("Frequency Output,Frequency Input,Description\n") +
                             ",155.1,orphan\n" + ",155.2,\n" + "151.1,\"" + QByteArray(2 * 1024 * 1024, 'i') +
                             "\",x\n" + "151.2,151.3,ok\n";
    const StationsRead read = readStations(bytes);
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.records, (QStringList{R"(DBA_Name="ok" Frequency="151.2000")"}));
    EXPECT_EQ(read.skipped, (QStringList{"2: The row has no frequency.", "3: The row has no frequency.",
                                         "4: The row is longer than a million characters."}));
}

TEST(CsvStationReader, RowsBeforeAnUnclosedQuoteComeThroughWithTheFailure)
{
    const StationsRead read =
        readStations(QByteArray(chirpHeader) + "1,A,146.52\r\n2,\"B,146.54\r\n3,C,146.56\r\n");
    EXPECT_EQ(read.records, QStringList{R"(#1 DBA_Name="A" Frequency="146.5200")"});
    EXPECT_EQ(
        read.error,
        "The quoted field that begins on line 3 has no closing quote, so the file cannot be read past it.");
}

} // namespace
