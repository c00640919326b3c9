/*
 * Reads a fill command line, then drives the transfer options as the window does: it opens the
 * source database, applies the search, opens the map, selects the bank's tab and transfers. Each
 * open is tried in turn, and the first failure stops the run before anything is written. The
 * number of stations, or how far to go, is set on TransferOptions as the dialog's choice before
 * Transfer runs.
 */
#include "cli/FillCommand.h"

#include "cli/UsageError.h"
#include "store/TransferOptions.h"

#include <QCommandLineParser>

FillCommand::FillCommand()
    : DatabaseCommand(
          QStringLiteral("fill"),
          QStringLiteral("Copy the stations a search finds into the channels of a bank of a map."))
{
    addArgument(QStringLiteral("MAP.map"), QStringLiteral("The channel map to fill."));
    addOption(QCommandLineOption(QStringLiteral("bank"), QStringLiteral("The bank to fill (1 is the first)."),
                                 QStringLiteral("N")));
    addOption(QCommandLineOption(QStringLiteral("from"),
                                 QStringLiteral("The frequency database to copy from."),
                                 QStringLiteral("DATABASE.mdb")));
    for (const QCommandLineOption &option : SearchOptions::options())
        addOption(option);
    addOption(QCommandLineOption(QStringLiteral("count"),
                                 QStringLiteral("Copy this many stations (by default the rest of the bank)."),
                                 QStringLiteral("K")));
    addOption(
        QCommandLineOption(QStringLiteral("fill-banks"),
                           QStringLiteral("Go on into the next banks until the stations or the map end.")));
    addOption(tableOption());
    addScannerOption(
        QStringLiteral("The scanner model whose banks the map has (by default the active one)."));
}

// Both the bank and the source database are required. The search options are read through the
// shared SearchOptions.
void FillCommand::readArguments(const QCommandLineParser &parser, CliRequest &request) const
{
    request.file = request.path(arguments(parser, 1).first());
    request.bank = positiveNumber(parser, QStringLiteral("bank"));
    if (!request.bank)
        throw UsageError(QStringLiteral("--bank N is missing."));
    if (!parser.isSet(QStringLiteral("from")))
        throw UsageError(QStringLiteral("--from DATABASE.mdb is missing."));
    request.database = request.path(parser.value(QStringLiteral("from")));
    // --count and --fill-banks are passed to oneOf together; in runOn a count is tested first and
    // wins.
    oneOf(parser, {QStringLiteral("count"), QStringLiteral("fill-banks")});
    request.count = positiveNumber(parser, QStringLiteral("count"));
    request.fillBanks = parser.isSet(QStringLiteral("fill-banks"));
    request.search.read(parser);
    request.table = parser.value(QStringLiteral("table"));
}

int FillCommand::runOn(const CliRequest &request, CliSession &session) const
{
    Program &p = session.program();
    const SearchOptions &search = request.search;
    // The search runs on the database before the map is opened, so the transfer starts from the
    // stations the search left.
    if (!openDatabase(session, request.database, request.table) || !search.apply(session) ||
        !openMap(session, request.file))
        return Failure;
    if (!search.countText().isEmpty())
        TerminalPrompts::tell(search.countText());
    // The bank is given from 1, the tab index from 0: --bank 1 selects tab 0.
    if (!p.window.selectBankTab(*request.bank - 1))
        return Failure;

    TransferOptions transfer(p.stores(), p.window, p.profile(), p.preferences(), p.prompts(), p.run());
    transfer.open();
    if (request.count) {
        // The count goes in as the text typed into the dialog's box, so --count 12 becomes "12".
        transfer.chooseOption(TransferOptions::ThisMany);
        transfer.countText = QString::number(*request.count);
    } else {
        // With no count, --fill-banks carries on into the banks after it; without it, only the
        // rest of this bank is filled.
        transfer.chooseOption(request.fillBanks ? TransferOptions::FillBanks : TransferOptions::FillBank);
    }
    const bool ended = transfer.Transfer();
    // Channels written before the interruption stay in the map, so this is reported as a failure
    // with that note.
    if (session.prompts().interrupted())
        return fail(QStringLiteral("Stopped by Ctrl+C: the channels written before it are kept."));
    return ended ? Success : Failure;
}
