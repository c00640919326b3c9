#include "programming/BankDownload.h"

#include "app/Program.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "keypad/SerialCommandProtocol.h"
#include "programming/ChannelRecord.h"
#include "programming/SequencePlayer.h"
#include "store/CommandLock.h"

BankDownload::BankDownload(Program &program) : m_program(program) {}

int BankDownload::firstChannel(int bank) const
{
    return int(roundHalfEven(m_program.window.channelsPerBank() * bank));
}

BankDownload::Result BankDownload::DownLoadBank(int bank)
{
    Program &p = m_program;
    int first = -1;
    try {
        RecordSet &records = p.stores().channelMapSource.Recordset();
        const double perBank = p.window.channelsPerBank();
        first = firstChannel(bank);
        records.setAbsolutePosition(first);
        p.run().EscPressed = false;
        if (p.profile().ActiveScanner == QLatin1String("PRO64")) {
            const bool sent = SerialCommandProtocol(p).SendSerialDownload(DownloadKind::Bank);
            records.setAbsolutePosition(first);
            if (!sent)
                return Result::Failed;
            return p.run().EscPressed ? Result::Escaped : Result::Completed;
        }
        for (int c = 0; c <= perBank - 1; ++c) {
            const PlayResult played = PlayBankChannel(p, currentChannelRecord(p));
            if (p.run().endRequested())
                return Result::Failed;
            if (played == PlayResult::Failed) {
                // The port has told the user; pressing on would only repeat it.
                records.setAbsolutePosition(first);
                return Result::Failed;
            }
            records.MoveNext();
            p.prompts().processEvents();
            if (p.run().EscPressed) {
                records.setAbsolutePosition(first);
                p.prompts().beep();
                return Result::Escaped;
            }
        }
        records.setAbsolutePosition(first);
        return Result::Completed;
    } catch (const RunError &e) {
        p.prompts().show(QStringLiteral("Error Downloading to Radio. Error Number ") +
                         QString::number(e.number()));
        if (first < 0)
            return Result::Failed;
        try {
            p.stores().channelMapSource.Recordset().setAbsolutePosition(first);
        } catch (const RunError &) {
            // The bank does not exist in this map; the record stays where the error left it.
        }
        return Result::Failed;
    }
}

bool BankDownload::confirm(const QString &question)
{
    UserPrompts::Message m;
    m.text = question;
    m.title = QStringLiteral("Download Bank");
    m.buttons = UserPrompts::Buttons::YesNo;
    m.icon = UserPrompts::Icon::Exclamation;
    m.systemModal = true;
    return m_program.prompts().messageBox(m) == UserPrompts::Answer::Yes;
}

void BankDownload::SelectedBankToScanner()
{
    Program &p = m_program;
    if (!p.window.requireBanks())
        return;
    if (!confirm(QStringLiteral(
            "You are about to begin a download of this entire bank. Once you start, pressing ESC will abort the operation. Do you want to continue?")))
        return;
    if (focusChannelGrid)
        focusChannelGrid();
    const CommandLock lock(p.window, p.prompts());
    // A run stopped with Esc is still reported complete; a failed one is not.
    if (DownLoadBank(p.window.selectedBankTab) == Result::Failed || p.run().endRequested())
        return;
    p.prompts().beep();
    UserPrompts::Message done;
    done.text = QStringLiteral("Download Complete");
    done.systemModal = true;
    p.prompts().messageBox(done);
}

void BankDownload::AllBanksToScanner()
{
    Program &p = m_program;
    if (!p.window.requireBanks())
        return;
    if (!confirm(QStringLiteral(
            "You are about to begin a download of the entire scanner. Once you start, pressing ESC will abort the operation. Do you want to continue?")))
        return;
    if (focusChannelGrid)
        focusChannelGrid();
    const CommandLock lock(p.window, p.prompts());
    p.run().EscPressed = false;
    for (int b = 0; b < p.profile().NumberOfBanks; ++b) {
        p.window.selectBankTab(b);
        p.prompts().processEvents();
        if (p.run().endRequested())
            return;
        if (p.run().EscPressed) {
            try {
                p.stores().channelMapSource.Recordset().MoveFirst();
            } catch (const RunError &) {
                // An empty map has no first record; the tab below still goes back to bank 1.
            }
            p.window.selectBankTab(0);
            p.prompts().beep();
            return;
        }
        if (DownLoadBank(p.window.selectedBankTab) == Result::Failed || p.run().endRequested())
            return;
    }
    p.prompts().beep();
    p.prompts().show(QStringLiteral("Download to all banks is complete."));
}
