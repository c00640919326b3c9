#pragma once

#include "cli/DatabaseCommand.h"
#include "cli/SearchOptions.h"

// fill MAP.map --bank N --from DATABASE.mdb: the "Transfer Options" walk from
// the stations a search finds into a bank of the map (or as many, or the
// banks from it on).
class FillCommand : public DatabaseCommand
{
public:
    FillCommand();

protected:
    void readArguments(const QCommandLineParser &parser, CliRequest &request) const override;
    int runOn(const CliRequest &request, CliSession &session) const override;
};
