#pragma once

#include "cli/CliSession.h"
#include "cli/Command.h"

// A command that works on the stores it names: it starts a session the way
// the window starts, then opens the frequency database and the channel map
// through the window's own open commands, so their refusals (the reserved
// files, a wrong extension, a file that cannot be read) are the same.
class DatabaseCommand : public Command
{
public:
    DatabaseCommand(QString name, QString description);

    int run(const CliRequest &request) const final;

protected:
    void read(const QCommandLineParser &parser, CliRequest &request) const final;
    // Reads the command's own arguments and options; throws UsageError.
    virtual void readArguments(const QCommandLineParser &parser, CliRequest &request) const = 0;
    // Runs on the started session.
    virtual int runOn(const CliRequest &request, CliSession &session) const = 0;
    // How the session is set up; by default the last active scanner, no port.
    virtual CliSession::Setup setup(const CliRequest &request) const;

    // Opens `path` as the frequency database, on `table` (empty: its only
    // table). False after the refusal was told.
    static bool openDatabase(CliSession &session, const QString &path, const QString &table);
    static bool openMap(CliSession &session, const QString &path);

    // Options several commands share.
    static QCommandLineOption yesOption();
    static QCommandLineOption tableOption();
    // --scanner MODEL: the profile a command reads instead of the active one.
    void addScannerOption(const QString &description);

private:
    bool m_scannerOption = false;
};
