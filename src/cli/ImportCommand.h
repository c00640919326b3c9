#pragma once

#include "cli/DatabaseCommand.h"

// import FILE --into DATABASE.mdb: the dBase conversions and the CSV import
// of the "DataBase" > "Import" menu, appended to the database's table.
class ImportCommand : public DatabaseCommand
{
public:
    ImportCommand();

protected:
    void readArguments(const QCommandLineParser &parser, CliRequest &request) const override;
    int runOn(const CliRequest &request, CliSession &session) const override;
};
