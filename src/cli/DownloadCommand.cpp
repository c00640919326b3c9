/*
 * Sends a channel map to the scanner, or with --dry-run only prints the keys it would press.
 * readArguments() picks one of four modes: --channel, --bank and --changed are checked in that
 * order, and All is the default. runOn() opens the map and, for --bank or --channel, selects the
 * bank and channel as the grid would. It then runs download() on either the dry run's devices or
 * the program's real ones. A real download drives a terminal progress bar from the program's
 * progress signals.
 */
#include "cli/DownloadCommand.h"

#include "cli/DryRun.h"
#include "cli/UsageError.h"
#include "db/RecordSet.h"
#include "import/ChannelMapCsvExport.h"
#include "programming/BankDownload.h"
#include "programming/ChangedChannelsDownload.h"
#include "programming/ChannelDownload.h"
#include "programming/DurationText.h"

#include <QCommandLineParser>
#include <QObject>

#include <cstdio>

DownloadCommand::DownloadCommand()
    : DatabaseCommand(
          QStringLiteral("download"),
          QStringLiteral(
              "Send a channel, a bank, every bank or the changed channels of a map to the scanner."))
{
    addArgument(QStringLiteral("MAP.map"), QStringLiteral("The channel map to send."));
    addOption(QCommandLineOption(QStringLiteral("channel"), QStringLiteral("Send this channel of the map."),
                                 QStringLiteral("N")));
    addOption(QCommandLineOption(QStringLiteral("bank"), QStringLiteral("Send this bank (1 is the first)."),
                                 QStringLiteral("N")));
    addOption(QCommandLineOption(QStringLiteral("all"), QStringLiteral("Send every bank (the default).")));
    addOption(QCommandLineOption(
        QStringLiteral("changed"),
        QStringLiteral("Send only the channels that differ from what the scanner was last sent.")));
    addScannerOption(QStringLiteral("The scanner model whose profile to use (by default the active one)."));
    addOption(QCommandLineOption(
        QStringLiteral("port"),
        QStringLiteral("The device to send through, instead of the one the \"Ports\" settings name."),
        QStringLiteral("DEVICE")));
    addOption(
        QCommandLineOption(QStringLiteral("dry-run"),
                           QStringLiteral("Send nothing: print each key it would press, with its wait.")));
}

void DownloadCommand::readArguments(const QCommandLineParser &parser, CliRequest &request) const
{
    request.file = request.path(arguments(parser, 1).first());
    // The four choices exclude one another, so only one of the branches below can match.
    oneOf(parser, {QStringLiteral("channel"), QStringLiteral("bank"), QStringLiteral("all"),
                   QStringLiteral("changed")});
    request.dryRun = parser.isSet(QStringLiteral("dry-run"));
    // A number that is not positive throws here; with none of the options given, the request keeps
    // Download::All.
    if ((request.channel = positiveNumber(parser, QStringLiteral("channel"))))
        request.download = CliRequest::Download::Channel;
    else if ((request.bank = positiveNumber(parser, QStringLiteral("bank"))))
        request.download = CliRequest::Download::Bank;
    else if (parser.isSet(QStringLiteral("changed")))
        request.download = CliRequest::Download::Changed;
    // A dry run opens no device, so a --port given with it is a usage error.
    if (request.dryRun && parser.isSet(QStringLiteral("port")))
        throw UsageError(QStringLiteral("A dry run uses no port."));
    request.port = parser.value(QStringLiteral("port"));
}

CliSession::Setup DownloadCommand::setup(const CliRequest &request) const
{
    CliSession::Setup s = DatabaseCommand::setup(request);
    s.portDevice = request.port;
    // The port is opened only for a real download.
    s.openPort = !request.dryRun;
    // Nothing goes out: the questions are shown and answered Yes.
    s.assumeYes = s.assumeYes || request.dryRun;
    return s;
}

bool DownloadCommand::download(const CliRequest &request, CliSession &session, Devices &devices,
                               const Preferences &preferences)
{
    Program &p = session.program();
    // A dry run reports no progress; each class gets a null progress pointer.
    DownloadProgress *progress = request.dryRun ? nullptr : &p.downloadProgress;
    switch (request.download) {
    case CliRequest::Download::Channel: {
        ChannelDownload d(p.profile(), devices, p.run(), p.stores(), p.window, preferences);
        d.progress = progress;
        return d.SelectedChannelToScanner();
    }
    case CliRequest::Download::Bank: {
        BankDownload d(p.profile(), devices, p.run(), p.stores(), p.window, preferences);
        d.progress = progress;
        return d.SelectedBankToScanner();
    }
    case CliRequest::Download::All: {
        BankDownload d(p.profile(), devices, p.run(), p.stores(), p.window, preferences);
        d.progress = progress;
        return d.AllBanksToScanner();
    }
    case CliRequest::Download::Changed: {
        ChangedChannelsDownload d(p.profile(), devices, p.run(), p.stores(), p.window, preferences);
        d.progress = progress;
        return d.ChangedChannelsToScanner();
    }
    }
    // Reached only for a Download value outside the enum.
    return false;
}

int DownloadCommand::runOn(const CliRequest &request, CliSession &session) const
{
    Program &p = session.program();
    // Every mode works on the map opened here through the window's open command.
    if (!openMap(session, request.file))
        return Failure;
    // The bank is counted from 1 on the command line and from 0 in the tabs: --bank 3 selects tab
    // 2.
    if (request.download == CliRequest::Download::Bank && !p.window.selectBankTab(*request.bank - 1))
        return Failure;
    if (request.download == CliRequest::Download::Channel) {
        // The channel's bank is the selected one, as when it is chosen in the grid.
        RecordSet &channels = p.stores().channelMapSource.Recordset();
        // The position is counted from 0: --channel 1 is position 0.
        const int position = *request.channel - 1;
        if (!p.window.requireBanks())
            return Failure;
        // With 400 channels, --channel 401 gives position 400, which is past the last one, so "The
        // map has 400 channels."
        if (position >= channels.RecordCount())
            return fail(QStringLiteral("The map has %1 channels.").arg(channels.RecordCount()));
        // Selects the bank whose range [first, end) holds the position; if none does, the selected
        // tab stays as it was.
        for (int bank = 0; bank < p.profile().NumberOfBanks; ++bank) {
            const auto [first, end] =
                ChannelMapCsvExport::bankPositions(p.window, bank, channels.RecordCount());
            if (position >= first && position < end)
                p.window.selectedBankTab = bank;
        }
        // Makes that channel the current record, which SelectedChannelToScanner() sends.
        channels.setAbsolutePosition(position);
    }

    if (request.dryRun) {
        // Prints each step as the key left-aligned in 12 columns, then the wait right-aligned in 8
        // with no decimals and " ms".
        DryRun dry(p.profile(), p.preferences(), p.serial(), p.prompts(), [](const DryRun::Step &step) {
            std::fputs(QStringLiteral("%1 %2 ms\n")
                           .arg(step.what, -12)
                           .arg(step.wait, 8, 'f', 0)
                           .toLocal8Bit()
                           .constData(),
                       stdout);
        });
        const bool ran = download(request, session, dry.devices(), dry.preferences());
        // Closes the dry run before its step count and total are read.
        dry.finish();
        // Flushes the steps on stdout before the summary goes to stderr, so they appear in that
        // order.
        std::fflush(stdout);
        TerminalPrompts::tell(QStringLiteral("%1 steps, %2 ms (%3) in all; nothing was sent.")
                                  .arg(dry.steps())
                                  .arg(dry.totalMs(), 0, 'f', 0)
                                  .arg(durationText(dry.totalMs())));
        return ran ? Success : Failure;
    }

    TerminalProgress &bar = session.prompts().progressBar();
    // Updates the bar on every progress change, but only while the progress says it is shown.
    const QMetaObject::Connection shown =
        QObject::connect(&p.downloadProgress, &DownloadProgress::changed, [&bar, &p] {
            const DownloadProgress &d = p.downloadProgress;
            if (d.shown())
                bar.show(d.number(), d.total(), d.label() + QStringLiteral("  ") + d.timeLeftText());
        });
    const bool ran = download(request, session, p.devices(), p.preferences());
    // Disconnects before returning, because the connection's lambda holds references to this
    // call's locals.
    QObject::disconnect(shown);
    bar.finish();
    // Ctrl+C is reported as a failure with its own message, whatever download() returned.
    if (session.prompts().interrupted())
        return fail(QStringLiteral(
            "Stopped by Ctrl+C: the channels sent whole before it are kept in the record of what the scanner holds."));
    return ran ? Success : Failure;
}
