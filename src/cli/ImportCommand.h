#pragma once

#include "cli/DatabaseCommand.h"

// import FILE --into DATABASE.mdb: the dBase conversions and the CSV import
// of the "DataBase" > "Import" menu, appended to the database's table.
class ImportCommand : public DatabaseCommand
{
public:
    ImportCommand();

protected:
    void readArguments(const QCommandLineParser &parser) override;
    int runOn(const QCommandLineParser &parser, CliSession &session) override;

private:
    QString m_file;
    QString m_database;
    QString m_format;
};
