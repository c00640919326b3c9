/*
 * Sets up a test program for keypad downloads. It gives the program a fixed scanner profile with
 * key names, step sequences, key roles and mode ranges, writes and opens a channel map of the
 * given channels, and records the window's command lock on every render. The helpers read the key
 * log back as typed channel numbers, report the channel map's current record, and schedule Esc
 * relative to the pending-events calls already made.
 */
#include "programming/KeypadDownloadFixture.h"

#include "db/RecordSet.h"

namespace {

// The position of each name in this list is the index it gets in the profile's KeyName table.
const QStringList keyNames = {"1", "2",   "3",     "SCAN", "MAN", "/", "/",   "/",   "4",   "5",
                              "6", "L/O", "DELAY", "/",    "/",   "/", "7",   "8",   "9",   "PGM",
                              "E", "/",   "/",     "/",    ".",   "0", "CLR", "PRI", "MODE"};

} // namespace

// Copies the steps to the front of the sequence and puts ";" right after the last one. Because
// index steps.size() must fit in 25 slots, at most 24 steps can be given.
void setSteps(std::array<QString, 25> &sequence, const QStringList &steps)
{
    for (int i = 0; i < steps.size(); ++i)
        sequence[i] = steps[i];
    sequence[steps.size()] = QStringLiteral(";");
}

KeypadDownloadFixture::KeypadDownloadFixture(const QList<MapChannel> &channels, int numberOfChannels,
                                             int numberOfBanks)
{
    program.profile().ActiveScanner = QStringLiteral("PRO2032");
    program.profile().DataPort = 888;
    program.profile().DelayFactor = 3;
    program.profile().NumberOfChannels = std::int16_t(numberOfChannels);
    program.profile().NumberOfBanks = std::int16_t(numberOfBanks);
    for (int i = 0; i < keyNames.size(); ++i)
        program.profile().KeyName[i] = keyNames[i];
    setSteps(program.profile().ChannelSequence,
             {"MAN", "Enter Channel", "PGM", "Enter Frequency", "E", "MODE", "L/O", "DELAY"});
    setSteps(program.profile().PrioritySequence, {"MAN", "Enter Channel", "PRI"});
    program.profile().ModeKey = QStringLiteral("MODE");
    program.profile().PriorityKey = QStringLiteral("PRI");
    program.profile().LockoutKey = QStringLiteral("L/O");
    program.profile().DelayKey = QStringLiteral("DELAY");
    program.profile().ModeRanges[0] = {108.0, 137.0, 1};
    program.profile().ModeRanges[1] = {137.0, 174.0, 2};
    program.preferences().InstallPath = path(QStringLiteral("install/"));
    const QString map = path(QStringLiteral("Scanner.map"));
    writeChannelMap(map, channels);
    openChannelMap(program, map);
    // Every changed signal appends the current commandsLocked, so tests can check that the window
    // was locked for a walk and unlocked afterwards, in that order.
    QObject::connect(&program.window, &MainWindowModel::changed, &program.window,
                     [this] { lockSeen.push_back(program.window.commandsLocked); });
}

// For each MAN, the keys up to the next PGM, MAN or PRI make up the number. If the run stopped at
// anything but PGM, it was a priority sequence and is skipped. Otherwise the scan goes on to E or
// the next MAN, and "+" is appended only when E came first. For example, "MAN 1 2 PGM 1 6 2 E"
// gives "12+", "MAN 3 PRI" gives nothing, and "MAN 4 PGM MAN" gives "4".
QStringList KeypadDownloadFixture::channelsEntered() const
{
    QStringList out;
    const QStringList keys = pressed();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] != QLatin1String("MAN"))
            continue;
        QString number;
        qsizetype k = i + 1;
        while (k < keys.size() && keys[k] != QLatin1String("PGM") && keys[k] != QLatin1String("MAN") &&
               keys[k] != QLatin1String("PRI"))
            number += keys[k++];
        if (k >= keys.size() || keys[k] != QLatin1String("PGM"))
            continue; // the priority sequence
        while (k < keys.size() && keys[k] != QLatin1String("E") && keys[k] != QLatin1String("MAN"))
            ++k;
        out << (k < keys.size() && keys[k] == QLatin1String("E") ? number + u'+' : number);
    }
    return out;
}

int KeypadDownloadFixture::position()
{
    return program.stores().channelMapSource.Recordset().AbsolutePosition();
}

void KeypadDownloadFixture::escAtEvent(int k)
{
    // Adds k to the pending-events calls counted so far, so the flag is set k calls from now
    // rather than at an absolute count.
    prompts.setFlagAtEvents(prompts.count(ScriptedPrompts::Kind::Events) + k, &program.run().EscPressed);
}
