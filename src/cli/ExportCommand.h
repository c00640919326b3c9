#pragma once

#include "cli/DatabaseCommand.h"

// export MAP.map|DATABASE.mdb: a map as CHIRP CSV, a database as Dialoom
// CSV, through the window's "Export to CSV" commands; stdout without -o.
class ExportCommand : public DatabaseCommand
{
public:
    ExportCommand();

    // Writes through `write` into a file that is copied to stdout and
    // removed; what `write` reports is returned.
    static bool toStdout(const std::function<bool(const QString &path)> &write);

protected:
    void readArguments(const QCommandLineParser &parser, CliRequest &request) const override;
    int runOn(const CliRequest &request, CliSession &session) const override;
};
