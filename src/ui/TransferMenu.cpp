/*
 * Builds the Transfer menu. Each command constructs a download object from the program's profile,
 * devices, run state, stores, window and preferences. It then attaches the shared download
 * progress and runs one transfer call on it. The bank and changed-channel commands also pass on
 * the callback that focuses the channel grid.
 */
#include "ui/TransferMenu.h"

#include "app/Program.h"
#include "programming/BankDownload.h"
#include "programming/ChangedChannelsDownload.h"
#include "programming/ChannelDownload.h"

#include <QMenu>

TransferMenu::TransferMenu(Program &program, QMenuBar *bar, std::function<void()> focusChannelGrid)
    : MenuController(program, bar, QStringLiteral("Transfer"), QStringLiteral("mnu_transfer"))
{
    addCommand(menu(), QStringLiteral("Selected Channel to Scanner"), QStringLiteral("mnu_selchan"), [this] {
        // The selected channel is a row of the bank the window shows.
        if (m_program.window.requireBanks()) {
            ChannelDownload download(m_program.profile(), m_program.devices(), m_program.run(),
                                     m_program.stores(), m_program.window, m_program.preferences());
            download.progress = &m_program.downloadProgress;
            download.SelectedChannelToScanner();
        }
    });
    // This is a factory rather than one shared object: each click builds a new BankDownload, so no
    // state carries over from an earlier run.
    auto bankDownload = [this, focusChannelGrid] {
        BankDownload download(m_program.profile(), m_program.devices(), m_program.run(), m_program.stores(),
                              m_program.window, m_program.preferences());
        download.focusChannelGrid = focusChannelGrid;
        download.progress = &m_program.downloadProgress;
        return download;
    };
    addCommand(menu(), QStringLiteral("Selected Bank to Scanner"), QStringLiteral("mnu_selbank"),
               [bankDownload] { bankDownload().SelectedBankToScanner(); });
    addCommand(menu(), QStringLiteral("All Banks to Scanner"), QStringLiteral("mnu_allbanks"),
               [bankDownload] { bankDownload().AllBanksToScanner(); });
    // The forget command also uses this factory, so it runs on a ChangedChannelsDownload set up
    // exactly like the one for the changed-channels transfer.
    auto changedDownload = [this, focusChannelGrid] {
        ChangedChannelsDownload download(m_program.profile(), m_program.devices(), m_program.run(),
                                         m_program.stores(), m_program.window, m_program.preferences());
        download.focusChannelGrid = focusChannelGrid;
        download.progress = &m_program.downloadProgress;
        return download;
    };
    addCommand(menu(), QStringLiteral("Changed Channels to Scanner"), QStringLiteral("mnu_changed"),
               [changedDownload] { changedDownload().ChangedChannelsToScanner(); });
    addCommand(menu(), QStringLiteral("Forget What the Scanner Holds"), QStringLiteral("mnu_forget"),
               [changedDownload] { changedDownload().ForgetWhatTheScannerHolds(); });
}
