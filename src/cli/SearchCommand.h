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
    void readArguments(const QCommandLineParser &parser) override;
    int runOn(const QCommandLineParser &parser, CliSession &session) override;

private:
    QString m_database;
    SearchOptions m_search;
};
