/*
 * Checks the two CSV writers against exact output and against the station reader. ChirpCsvWriter
 * maps station fields onto its fixed column set, with fixed defaults for the rest, while
 * DialoomCsvWriter writes every station field in table order. Each writer writes to a QIODevice it
 * is given: writeHeader comes first, then one call per channel or station. A false return leaves
 * the reason in errorString(). Written output read back through readStations must describe the
 * same records as its source.
 */
#include "ReadStations.h"
#include "csv/ChirpCsvWriter.h"
#include "csv/DialoomCsvWriter.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds a station field map from name/value pairs; a name given twice keeps its later value,
// since QMap::insert replaces an existing key.
QVariantMap station(std::initializer_list<std::pair<QString, QVariant>> fields)
{
    QVariantMap map;
    for (const auto &[name, value] : fields)
        map.insert(name, value);
    return map;
}

TEST(CsvChirpWriter, WritesCHIRPsColumnsAndDefaults)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ChirpCsvWriter writer(out);
    ASSERT_TRUE(writer.writeHeader());
    // The comma in the name and the quotes in City force quoting with doubled quotes; City ends up
    // in the Comment column, and Mode 2 is written NFM.
    ASSERT_TRUE(writer.writeChannel(3, station({{"Frequency", "146.9400"},
                                                {"DBA_Name", "Hill, north"},
                                                {"City", "Club \"K5\""},
                                                {"Mode", 2},
                                                {"PLTone", "100.0"}})));
    // Lockout true gives Skip S even with Priority also set, Mode 1 gives AM, and a PLTone
    // starting with DCS sets Tone to DTCS with code 023.
    ASSERT_TRUE(writer.writeChannel(10, station({{"Frequency", "121.5"},
                                                 {"DBA_Name", "GUARD"},
                                                 {"Mode", 1},
                                                 {"Lockout", true},
                                                 {"Priority", true},
                                                 {"PLTone", "DCS 023"}})));
    // Mode 0 is written Auto, and an empty PLTone leaves the Tone column empty rather than writing
    // Tone.
    ASSERT_TRUE(writer.writeChannel(11, station({{"Frequency", "162.55"}, {"Mode", 0}, {"PLTone", ""}})));
    // Integer flags work too: Priority -1 with Lockout 0 gives Skip P. D754N puts 754 into
    // DtcsCode while RxDtcsCode keeps 023, and Mode 3 is WFM.
    ASSERT_TRUE(writer.writeChannel(12, station({{"Frequency", "98.1"},
                                                 {"Mode", 3},
                                                 {"Priority", qlonglong(-1)},
                                                 {"Lockout", qlonglong(0)},
                                                 {"PLTone", "D754N"}})));
    // Frequencies come out with six decimals whatever precision went in (121.5 becomes
    // 121.500000). Columns with no station source carry the same defaults on every row, such as
    // 88.5, NN and 50W.
    EXPECT_EQ(
        out.data().toStdString(),
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
        "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
        "3,\"Hill, north\",146.940000,,0.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,NFM,5.00,,50W,"
        "\"Club \"\"K5\"\"\",,,,\r\n"
        "10,GUARD,121.500000,,0.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,S,50W,,,,,\r\n"
        "11,,162.550000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,Auto,5.00,,50W,,,,,\r\n"
        "12,,98.100000,,0.000000,DTCS,88.5,88.5,754,NN,023,Tone->Tone,WFM,5.00,P,50W,,,,,\r\n");
}

TEST(CsvChirpWriter, WhatItWritesReadsBackAsTheSameRecords)
{
    // Round trip: the fixture is read, written again by ChirpCsvWriter, then read back. Its
    // describe() strings must match the first reading, so any field the writer drops or reformats
    // beyond the reader's own normalising fails here.
    const StationsRead original = readStationsFile(QStringLiteral(DIALOOM_TEST_FIXTURES "/csv/chirp.csv"));
    ASSERT_EQ(original.error, QString());
    ASSERT_FALSE(original.raw.isEmpty());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ChirpCsvWriter writer(out);
    ASSERT_TRUE(writer.writeHeader());
    for (const CsvRecord &record : original.raw)
        ASSERT_TRUE(writer.writeChannel(*record.channel, record.fields));
    const StationsRead again = readStations(out.data());
    EXPECT_EQ(again.error, QString());
    EXPECT_EQ(again.records, original.records);
}

TEST(CsvChirpWriter, RefusesAChannelWhoseFrequencyIsNoNumber)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ChirpCsvWriter writer(out);
    // The frequency is checked before any byte is written, so a refused channel leaves no partial
    // row in the output.
    EXPECT_FALSE(writer.writeChannel(4, station({{"Frequency", "146.5x"}})));
    EXPECT_EQ(writer.errorString(), "Channel 4 has the frequency \"146.5x\", which is not a number.");
    EXPECT_TRUE(out.data().isEmpty());
}

TEST(CsvDialoomWriter, WritesEveryFieldAndReadsBackUnchanged)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    DialoomCsvWriter writer(out);
    ASSERT_TRUE(writer.writeHeader());
    // Leading and trailing spaces, a comma and quotes in DBA_Name, a City starting with #, and a
    // newline in Spare1 all have to survive quoting.
    ASSERT_TRUE(writer.writeStation(station({{"Frequency", "154.4300"},
                                             {"DBA_Name", " Club, \"North\" "},
                                             {"City", "# not a comment"},
                                             {"Spare1", "two\nlines"},
                                             {"County", QString::fromUtf8("Do\u00F1a Ana")},
                                             {"Priority", qlonglong(-1)},
                                             {"Lockout", 0},
                                             {"Mode", 2},
                                             {"Channel", 17},
                                             {"Spare6", -3}})));
    // Priority -1 is written True. Absent yes/no fields such as Delay, Spare3 and Spare4 are
    // written False, while the absent Spare5 stays empty. The name with ñ goes out as UTF-8, two
    // bytes for that letter.
    EXPECT_EQ(
        out.data(),
        "Frequency,Callsign,DBA_Name,City,County,State,Latitude,Longitude,Radio_Stat,Class_Stat,Priority,"
        "Lockout,Delay,Mode,Channel,PLTone,Spare1,Spare2,Spare3,Spare4,Spare5,Spare6\r\n"
        "154.4300,,\" Club, \"\"North\"\" \",\"# not a comment\",Do\xC3\xB1"
        "a Ana,,,,,,True,False,False,2,17,,"
        "\"two\nlines\",,False,False,,-3\r\n");
    // Read back, Channel 17 becomes the record's channel number as well as a field, and the empty
    // Spare5 reads as null rather than as text or false.
    EXPECT_EQ(
        readStations(out.data()).records,
        QStringList{
            "#17 Callsign=\"\" Channel=17 City=\"# not a comment\" Class_Stat=\"\" County=\"Do\u00F1a Ana\" "
            "DBA_Name=\" Club, \"North\" \" Delay=false Frequency=\"154.4300\" Latitude=\"\" "
            "Lockout=false Longitude=\"\" Mode=2 PLTone=\"\" Priority=true Radio_Stat=\"\" "
            "Spare1=\"two\nlines\" Spare2=\"\" Spare3=false Spare4=false Spare5=null Spare6=-3 State=\"\""});

    // Copying the Dialoom fixture field by field must give the same descriptions as reading the
    // fixture itself.
    const StationsRead fixture = readStationsFile(QStringLiteral(DIALOOM_TEST_FIXTURES "/csv/dialoom.csv"));
    ASSERT_FALSE(fixture.raw.isEmpty());
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    DialoomCsvWriter copier(again);
    ASSERT_TRUE(copier.writeHeader());
    for (const CsvRecord &record : fixture.raw)
        ASSERT_TRUE(copier.writeStation(record.fields));
    EXPECT_EQ(readStations(again.data()).records, fixture.records);
}

TEST(CsvWriters, TellAFullDisk)
{
    // /dev/full fails every write with a no-space error. Unbuffered makes that failure reach the
    // header write itself rather than a later flush.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ChirpCsvWriter chirp(full);
    EXPECT_FALSE(chirp.writeHeader());
    // The message wraps the device's own error text, so the test compares against
    // full.errorString().
    EXPECT_EQ(chirp.errorString(), "The file could not be written: " + full.errorString());
    DialoomCsvWriter dialoom(full);
    EXPECT_FALSE(dialoom.writeHeader());
    EXPECT_TRUE(dialoom.errorString().startsWith("The file could not be written: "));
    EXPECT_FALSE(full.errorString().isEmpty());
}

} // namespace
