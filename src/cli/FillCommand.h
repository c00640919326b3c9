#pragma once

#include "cli/DatabaseCommand.h"
#include "cli/SearchOptions.h"

// fill MAP.map --bank N --from DATABASE.mdb: the "Transfer Options" walk from
// the stations a search finds into a bank of the map (or as many, or the
// banks from it on).
class FillCommand : public DatabaseCommand
{
public:
    FillCommand();

protected:
    void readArguments(const QCommandLineParser &parser) override;
    int runOn(const QCommandLineParser &parser, CliSession &session) override;

private:
    QString m_map;
    QString m_database;
    int m_bank = 1;
    std::optional<int> m_count;
    bool m_fillBanks = false;
    SearchOptions m_search;
};
