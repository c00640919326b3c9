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
    void readArguments(const QCommandLineParser &parser) override;
    CliSession::Setup setup(const QCommandLineParser &parser) const override;
    int runOn(const QCommandLineParser &parser, CliSession &session) override;

private:
    QString m_name;
    bool m_map = false;
};
