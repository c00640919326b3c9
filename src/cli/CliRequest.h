#pragma once

#include "cli/SearchOptions.h"

#include <QString>

#include <optional>

// What a command line asks for once it has been read and checked: the files
// it names as absolute paths, its numbers and its choices. Nothing is opened
// to make one; a command's work starts from it.
struct CliRequest
{
    enum class Download { All, Channel, Bank, Changed };

    QString command;
    QString workingDirectory; // relative file names are taken from here
    QString file;             // the FILE, MAP.map or DATABASE.mdb argument; check-profile: a profile file
    QString name;             // create: the new store's name as typed; check-profile: the model
    bool map = false;         // create, export: a channel map rather than a frequency database
    QString database;         // import --into, fill --from
    QString output;           // export -o; empty: stdout
    QString format;           // import: a format name in lower case
    QString table;
    QString scanner;
    QString port;
    std::optional<int> bank, channel, count;
    Download download = Download::All;
    bool yes = false;
    bool dryRun = false;
    bool fillBanks = false;
    bool csv = false;
    SearchOptions search;

    // `name` as an absolute path: start-up changes the working directory.
    QString path(const QString &name) const;

    bool operator==(const CliRequest &) const = default;
};
