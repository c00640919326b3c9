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

void FillCommand::readArguments(const QCommandLineParser &parser)
{
    m_map = filePath(arguments(parser, 1).first());
    const std::optional<int> bank = positiveNumber(parser, QStringLiteral("bank"));
    if (!bank)
        throw UsageError(QStringLiteral("--bank N is missing."));
    m_bank = *bank;
    if (!parser.isSet(QStringLiteral("from")))
        throw UsageError(QStringLiteral("--from DATABASE.mdb is missing."));
    m_database = filePath(parser.value(QStringLiteral("from")));
    oneOf(parser, {QStringLiteral("count"), QStringLiteral("fill-banks")});
    m_count = positiveNumber(parser, QStringLiteral("count"));
    m_fillBanks = parser.isSet(QStringLiteral("fill-banks"));
    m_search.read(parser);
}

int FillCommand::runOn(const QCommandLineParser &parser, CliSession &session)
{
    Program &p = session.program();
    if (!openDatabase(session, m_database, parser.value(QStringLiteral("table"))) ||
        !m_search.apply(session) || !openMap(session, m_map))
        return Failure;
    if (!m_search.countText().isEmpty())
        TerminalPrompts::tell(m_search.countText());
    if (!p.window.selectBankTab(m_bank - 1))
        return Failure;

    TransferOptions transfer(p.stores(), p.window, p.profile(), p.preferences(), p.prompts(), p.run());
    transfer.open();
    if (m_count) {
        transfer.chooseOption(TransferOptions::ThisMany);
        transfer.countText = QString::number(*m_count);
    } else {
        transfer.chooseOption(m_fillBanks ? TransferOptions::FillBanks : TransferOptions::FillBank);
    }
    const bool ended = transfer.Transfer();
    if (session.prompts().interrupted())
        return fail(QStringLiteral("Stopped by Ctrl+C: the channels written before it are kept."));
    return ended ? Success : Failure;
}
