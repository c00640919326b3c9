/*
 * Sets a new profile's key names to "/" and each sequence's first entry to ";", and spots AOR
 * models by name.
 */
#include "profile/ScannerProfile.h"

ScannerProfile::ScannerProfile()
{
    KeyName.fill(QStringLiteral("/"));
    for (auto *sequence : {&ChannelSequence, &ScanSequence, &PrioritySequence})
        (*sequence)[0] = QStringLiteral(";");
}

bool ScannerProfile::bankPrefixedChannels() const
{
    return ActiveScanner.contains(QLatin1String("aor")) || ActiveScanner.contains(QLatin1String("AOR"));
}
