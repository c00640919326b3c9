#pragma once

#include "app/StartUp.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"
#include "import/CsvImport.h"
#include "store/ChannelMap.h"
#include "store/SavedBanks.h"
#include "store/StationStore.h"
#include "store/TransferOptions.h"
#include "store/UndoHistory.h"
#include "support/FailingDisk.h"
#include "support/InstallFixture.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// One letter per channel as another program reads the file: f a station
// record as written at the start, E a cleared channel, C a transferred
// station, ? anything else (a record written in part).
inline QString mapStates(const QString &map)
{
    return queryColumn(map, "SELECT CASE "
                            "WHEN Frequency = printf('%.4f', 400 + Channel / 100.0) AND Callsign = 'F' || "
                            "Channel AND DBA_Name = 'Kept' AND Spare6 = 7 THEN 'f' "
                            "WHEN Frequency = 'Empty' AND Callsign = '' AND DBA_Name = '' AND Spare6 = 0 "
                            "THEN 'E' "
                            "WHEN Frequency = printf('%d.0000', 150 + substr(Callsign, 2)) AND "
                            "Callsign GLOB 'C[0-9][0-9]' AND Spare6 = 7 THEN 'C' "
                            "WHEN Frequency = printf('%.4f', 400 + (Channel - 20) / 100.0) AND Callsign = "
                            "'F' || (Channel - 20) AND Spare6 = 7 THEN 'p' "
                            "ELSE '?' END FROM DefaultTable ORDER BY Channel")
        .join(QString());
}

// Started in a fresh install, with a user map of 200 channels (10 banks of 20)
// whose records are all stations ("f") and a database of 30 stations open.
// The disk under the map can fail.
struct MapOnDisk : InstallFixture
{
    FailingDisk disk;
    bool started = false;
    QString map = install + "user.map";
    QString stations = path("stations.mdb");
    ChannelMap channelMap{program.stores(),  program.window,    program.profile(), program.preferences(),
                          program.options(), program.prompts(), program.run()};
    SavedBanks banks{program.stores(),  program.window,    program.profile(), program.preferences(),
                     program.options(), program.prompts(), program.run()};

    explicit MapOnDisk(int code) : disk(install + "user.map", code)
    {
        started = StartUp(program).run();
        copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.map"), map);
        execOnStore(
            map,
            "DELETE FROM DefaultTable; DELETE FROM sqlite_sequence; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 201) INSERT INTO DefaultTable (Frequency, Callsign, DBA_Name, "
            "City, Lockout, Spare6) SELECT printf('%.4f', 400 + i / 100.0), 'F' || i, 'Kept', "
            "printf('%0200d', i), 0, 7 FROM n");
        QList<Station> list;
        for (int i = 1; i <= 30; ++i)
            list.append({QString("%1.0000").arg(150 + i), QString("C%1").arg(i, 2, 10, QChar('0'))});
        createStationStore(stations, list);
        DataSource &s = program.stores().frequencySource;
        s.setDatabaseName(stations);
        s.setRecordSource("DefaultTable");
        s.Refresh();
        s.Recordset().MoveFirst();
        prompts.answerFile(map);
        EXPECT_TRUE(channelMap.openMap());
        program.profile().ModeKey.clear();
        prompts.clear();
    }

    QString states() const { return mapStates(map); }
    QString integrity() const { return queryColumn(map, "PRAGMA integrity_check").join('\n'); }
};

struct Command
{
    const char *name;
    std::function<void(MapOnDisk &)> before; // what the user did first, with the disk sound
    std::function<void(MapOnDisk &)> run;
    bool confirms;                            // asks "do you really want to" first
    QString question;                         // asked once when the store cannot be written
    std::vector<UserPrompts::Answer> answers; // to the questions a failure brings
    QString afterwards;                       // the map's states, as a pattern, after a failure at any write
    QString whole;                            // the states after the command on a sound disk
};

inline QString clearQuestion()
{
    return "An error occurred while trying to clear the map. Do you want to know more about this error?";
}

inline void clearEntireMap(MapOnDisk &t)
{
    t.prompts.answer(UserPrompts::Answer::Yes);
    t.channelMap.ClearEntireMap(1);
}

// Runs a command as the user starts it, with answers for a failure queued after.
inline void runCommand(MapOnDisk &t, const Command &c, const std::vector<UserPrompts::Answer> &onFailure = {})
{
    if (c.confirms)
        t.prompts.answer(UserPrompts::Answer::Yes);
    for (const UserPrompts::Answer a : onFailure)
        t.prompts.answer(a);
    c.run(t);
}

// The commands that write the map, with what each leaves behind.
inline std::vector<Command> mapCommands()
{
    return {
        {"clear entire map",
         nullptr,
         [](MapOnDisk &t) { t.channelMap.ClearEntireMap(1); },
         true,
         clearQuestion(),
         {UserPrompts::Answer::No},
         // Bank by bank: the banks cleared before the failure stay cleared.
         "^(E{20})*f*$",
         QString(200, 'E') + 'f'},
        {"transfer walk into bank 2",
         [](MapOnDisk &t) {
             t.program.stores().frequencySource.Recordset().MoveFirst();
             t.program.window.selectBankTab(1);
         },
         [](MapOnDisk &t) {
             TransferOptions options(t.program.stores(), t.program.window, t.program.profile(),
                                     t.program.preferences(), t.program.prompts(), t.program.run());
             options.open();
             options.Transfer();
         },
         false,
         "An error occurred while transferring a record to the Channel Map. Do you want to know more about "
         "this error?",
         {UserPrompts::Answer::No, UserPrompts::Answer::No}, // and no try to continue
         "^f{20}C*f*$",
         QString(20, 'f') + QString(20, 'C') + QString(161, 'f')},
        {"paste bank 1 on bank 2",
         [](MapOnDisk &t) {
             t.program.window.selectBankTab(0);
             t.banks.copyBank();
             t.program.window.selectBankTab(1);
         },
         [](MapOnDisk &t) { t.banks.pasteBank(); },
         false,
         "Could not paste bank. Do you want to know more about this error?",
         {UserPrompts::Answer::No},
         "^f{20}(p{20}|f{20})f*$",
         QString(20, 'f') + QString(20, 'p') + QString(161, 'f')},
        {"undo of a clear",
         [](MapOnDisk &t) {
             // A step an undo failed on is still there to undo.
             if (t.program.history.canUndo())
                 return;
             clearEntireMap(t);
             t.program.history.finishStep("Clear Entire Map");
         },
         [](MapOnDisk &t) { t.program.history.undo(); },
         false,
         "",
         {},
         "^E{200}f$",
         QString(201, 'f')},
    };
}

// Stations after the template's blank record; "?" for one not as the list has it.
inline QStringList importedStations(const QString &database)
{
    return queryColumn(database,
                       "SELECT CASE WHEN Frequency = printf('%.4f', 150 + substr(DBA_Name, 2) / 100.0) "
                       "AND City = 'Place ' || substr(DBA_Name, 2) THEN DBA_Name ELSE '?' END "
                       "FROM DefaultTable WHERE Channel > 1 ORDER BY Channel");
}

// A user database open in the grid, under a disk that can fail, and a CHIRP
// list of 300 stations to import.
struct ImportOnDisk : InstallFixture
{
    QString database = path("My Stations.mdb");
    FailingDisk disk;
    CsvImport importer{program.stores(),  program.window,    program.profile(), program.preferences(),
                       program.options(), program.prompts(), program.run()};
    QString list = path("radio.csv");

    explicit ImportOnDisk(int code) : disk(path("My Stations.mdb"), code)
    {
        program.preferences().InstallPath = install;
        copyStoreFile(install + "template.mdb", database);
        DataSource &s = program.stores().frequencySource;
        s.setDatabaseName(database);
        s.setRecordSource("DefaultTable");
        s.Refresh();
        program.stores().FreqRecordSource = "DefaultTable";
        QByteArray text = "Location,Name,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,Mode,Skip,Comment\n";
        for (int i = 1; i <= 300; ++i)
            text += QString("%1,N%1,%2,,88.5,88.5,023,FM,,Place %1\n")
                        .arg(i)
                        .arg(150 + i / 100.0, 0, 'f', 4)
                        .toLatin1();
        QFile out(list);
        out.open(QIODevice::WriteOnly);
        out.write(text);
    }
    QStringList stations() const { return importedStations(database); }
};

// A command's name as a test name: letters and digits only.
inline std::string commandName(int index)
{
    std::string name;
    bool upper = true;
    for (const char ch : std::string(mapCommands().at(size_t(index)).name)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            name += upper ? char(std::toupper(static_cast<unsigned char>(ch))) : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}
