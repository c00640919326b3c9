#pragma once

#include "cli/DatabaseCommand.h"

// create NAME.map|NAME.mdb: a new channel map (a blank channel for each of
// the scanner's channels) or frequency database in the data directory, by the
// window's own "Create" commands and their rules for the name.
class CreateCommand : public DatabaseCommand
{
public:
    CreateCommand();

protected:
    void readArguments(const QCommandLineParser &parser, CliRequest &request) const override;
    CliSession::Setup setup(const CliRequest &request) const override;
    int runOn(const CliRequest &request, CliSession &session) const override;
};
