#pragma once

#include "store/StationStore.h"
#include "support/TestProgram.h"

#include "db/DataSource.h"
#include "programming/KeypadDownloadFixture.h"

#include <QFile>

// Five stations and a copy of the delivered 200-channel map (10 banks of 20),
// both open as the window shows them; the map counts as a user map.
struct WindowFixture
{
    TestProgram t;
    Program &program = t.program;
    QString stations = t.path("stations.mdb");
    QString map = t.path("user.map");

    WindowFixture()
    {
        createStationStore(stations,
                           {
                               {"154.4300", "KA1", "Fire", "Boston", "Suffolk", "MA", "PF"},
                               {"155.4750", "KB2", "Police", "Newton", "Middlesex", "MA", "PP"},
                               {"162.5500", "WXJ39", "Weather", "Worcester", "Worcester", "MA", "WX"},
                               {"50.0", "KC3", "Club", "Princeton", "Mercer", "NJ", "AM"},
                               {"453.2000", "KD4", "Works", "Salem", "Essex", "MA", "PW"},
                           });
        QFile::copy(QStringLiteral(DIALOOM_TEST_DATA "/default.map"), map);
        QFile(map).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        openSource(program.stores().frequencySource, stations);
        openSource(program.stores().channelMapSource, map);
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
        program.window.channelGridEditable = true;
        program.window.InitPrevNextControls();
        t.prompts.clear();
    }

    static void openSource(DataSource &source, const QString &path)
    {
        source.setDatabaseName(path);
        source.setRecordSource(QStringLiteral("DefaultTable"));
        source.Refresh();
    }

    // A keypad on COM1 whose channel sequence is MAN, the channel, PGM, the
    // frequency, E; the map's channel n holds 155.<n>.
    void keypadOnCom1()
    {
        const QStringList names = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", "MAN", "PGM", "E"};
        for (int i = 0; i < names.size(); ++i)
            program.profile().KeyName[i] = names[i];
        setSteps(program.profile().ChannelSequence, {"MAN", "Enter Channel", "PGM", "Enter Frequency", "E"});
        program.profile().DataPort = 1;
        t.serial.open();
        execOnStore(map, QStringLiteral("UPDATE DefaultTable SET Frequency = '155.' || Channel"));
        program.stores().channelMapSource.Refresh();
    }

    // A profile of `channels` in `banks`, showing page `page` of bank `tab`.
    void showPage(int channels, int banks, int tab, int page)
    {
        program.profile().NumberOfChannels = std::int16_t(channels);
        program.profile().NumberOfBanks = std::int16_t(banks);
        program.window.selectedBankTab = tab;
        WindowModelAccess::setCurrentPage(program.window, page);
        program.window.InitPrevNextControls();
        t.prompts.clear();
    }
};
