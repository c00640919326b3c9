#pragma once

#include "cli/DatabaseCommand.h"
#include "cli/SearchOptions.h"

// search DATABASE.mdb [search options]: the stations found, as an aligned
// table or, with --csv, as the Dialoom CSV the database export writes.
class SearchCommand : public DatabaseCommand
{
public:
    SearchCommand();

protected:
    void readArguments(const QCommandLineParser &parser, CliRequest &request) const override;
    int runOn(const CliRequest &request, CliSession &session) const override;
};
