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
    void readArguments(const QCommandLineParser &parser) override;
    CliSession::Setup setup(const QCommandLineParser &parser) const override;
    int runOn(const QCommandLineParser &parser, CliSession &session) override;

private:
    enum class Kind { Channel, Bank, All, Changed };
    // Runs the download on `devices`; false when it was refused or failed.
    bool download(CliSession &session, Devices &devices, const Preferences &preferences);

    QString m_map;
    Kind m_kind = Kind::All;
    int m_number = 0;
    bool m_dryRun = false;
};
