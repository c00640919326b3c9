#pragma once

#include "cli/DatabaseCommand.h"

class Devices;
struct Preferences;

// download MAP.map: the "Transfer" menu's downloads (a channel, a bank, all
// banks, the changed channels) to the scanner through the active or named
// profile, with the same bytes and waits; --dry-run lists the keys instead.
class DownloadCommand : public DatabaseCommand
{
public:
    DownloadCommand();

protected:
    void readArguments(const QCommandLineParser &parser, CliRequest &request) const override;
    CliSession::Setup setup(const CliRequest &request) const override;
    int runOn(const CliRequest &request, CliSession &session) const override;

private:
    // Runs the download on `devices`; false when it was refused or failed.
    static bool download(const CliRequest &request, CliSession &session, Devices &devices,
                         const Preferences &preferences);
};
