#pragma once

#include "keypad/KeypadDecoder.h"
#include "programming/ChannelMapFile.h"
#include "support/TestProgram.h"

#include <QStringList>
#include <vector>

// A PRO-2032 like scanner on the parallel port at 888 with a real channel map
// of the given channels; 162.55 is NFM by the scanner's own choice.
struct KeypadDownloadFixture : TestProgram
{
    KeypadDownloadFixture(const QList<MapChannel> &channels, int numberOfChannels, int numberOfBanks);

    // The key names pressed, "<pause>" for a 100 ms step.
    QStringList pressed() const { return pressedNames(log, 888, program.profile().KeyName); }
    // For every channel sequence begun: the number typed between MAN and PGM,
    // with "+" appended when the sequence reached E (the channel was completed).
    QStringList channelsEntered() const;
    int position();
    // Esc at the k-th pending-events call from now.
    void escAtEvent(int k);

    // commandsLocked each time the window was told to render.
    std::vector<bool> lockSeen;
};

void setSteps(std::array<QString, 25> &sequence, const QStringList &steps);
