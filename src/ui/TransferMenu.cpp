#include "ui/TransferMenu.h"

#include "app/Program.h"
#include "programming/BankDownload.h"
#include "programming/ChannelDownload.h"

#include <QMenu>

TransferMenu::TransferMenu(Program &program, QMenuBar *bar, std::function<void()> focusChannelGrid)
    : MenuController(program, bar, QStringLiteral("Transfer"), QStringLiteral("mnu_transfer"))
{
    addCommand(menu(), QStringLiteral("Selected Channel to Scanner"), QStringLiteral("mnu_selchan"), [this] {
        // The selected channel is a row of the bank the window shows.
        if (m_program.window.requireBanks())
            ChannelDownload(m_program.profile(), m_program.devices(), m_program.run(), m_program.stores(),
                            m_program.window, m_program.preferences())
                .SelectedChannelToScanner();
    });
    auto bankDownload = [this, focusChannelGrid] {
        BankDownload download(m_program.profile(), m_program.devices(), m_program.run(), m_program.stores(),
                              m_program.window, m_program.preferences());
        download.focusChannelGrid = focusChannelGrid;
        return download;
    };
    addCommand(menu(), QStringLiteral("Selected Bank to Scanner"), QStringLiteral("mnu_selbank"),
               [bankDownload] { bankDownload().SelectedBankToScanner(); });
    addCommand(menu(), QStringLiteral("All Banks to Scanner"), QStringLiteral("mnu_allbanks"),
               [bankDownload] { bankDownload().AllBanksToScanner(); });
}
