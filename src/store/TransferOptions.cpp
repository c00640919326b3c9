#include "store/TransferOptions.h"

#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "profile/ScannerProfile.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"
#include "store/Transfer.h"

#include <limits>

TransferOptions::TransferOptions(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                                 const Preferences &preferences, UserPrompts &prompts, RunState &run)
    : m_stores(stores), m_window(window), m_profile(profile), m_preferences(preferences), m_prompts(prompts),
      m_run(run)
{}

void TransferOptions::open()
{
    m_option = FillBank;
    try {
        countText = QString::number(m_window.channelsPerBank(), 'g', 15);
    } catch (const RunError &) {
        countText.clear(); // a profile without banks; "Transfer" will say so
    }
}

void TransferOptions::chooseOption(int option)
{
    if (option >= FillBank && option <= FillBanks)
        m_option = option;
}

// The count box as a whole number, read like every other number typed into
// the program ("1,000" is 1000); 0 for a text that is no count. A currency
// sign makes no count of records.
static int typedCount(const QString &text)
{
    if (!IsNumeric(text) || text.contains(u'$'))
        return 0;
    try {
        return CLng(text);
    } catch (const RunError &e) {
        if (e.number() != RunError::Overflow)
            throw;
        // More than any bank holds: the walk ends at the end of the bank.
        return text.trimmed().startsWith(u'-') ? 0 : std::numeric_limits<int>::max();
    }
}

bool TransferOptions::Transfer()
{
    try {
        switch (m_option) {
        case FillBank:
            return TransferRecords(m_stores, m_window, m_profile, m_preferences, m_prompts, m_run,
                                   TransferCount::RestOfBank);
        case ThisMany: {
            const int count = typedCount(countText);
            // Counts below one would walk the whole bank: refused like 0.
            if (count < 1) {
                m_prompts.show(QStringLiteral("You must enter a numeric value."));
                return false;
            }
            return TransferRecords(m_stores, m_window, m_profile, m_preferences, m_prompts, m_run, count);
        }
        case FillBanks: return fillBanks();
        }
    } catch (const RunError &) {
        m_prompts.show(QStringLiteral("Cannot Perform Transfer - Did you enter a numeric value?"));
    }
    return false;
}

bool TransferOptions::fillBanks()
{
    const CommandLock lock(m_window, m_prompts);
    MainWindowModel &window = m_window;
    const double perBank = window.channelsPerBank();
    bool ended = true;
    for (int tab = window.selectedBankTab; tab <= m_profile.NumberOfBanks - 1; ++tab) {
        RecordSet &stations = m_stores.frequencySource.Recordset();
        if (stations.isEOF() || m_stores.channelMapSource.Recordset().isEOF())
            break;
        // Esc, a "No" or a refusal ends the whole fill, not just this bank.
        if (!TransferRecords(m_stores, m_window, m_profile, m_preferences, m_prompts, m_run,
                             TransferCount::RestOfBankQuietly)) {
            ended = false;
            break;
        }
        if (window.selectedBankTab >= m_profile.NumberOfBanks - 1) {
            const int last = int(roundHalfEven(perBank * (window.selectedBankTab + 1))) - 1;
            if (m_stores.channelMapSource.Recordset().AbsolutePosition() == last)
                m_prompts.show(QStringLiteral("     No more room in Channel Map."));
            break;
        }
        // A map made for fewer channels has no next bank: the user has been
        // told, and the walk must not go on in the bank it just filled.
        if (!window.selectBankTab(window.selectedBankTab + 1)) {
            ended = false;
            break;
        }
        // An Esc between two banks would be lost when the next walk starts.
        m_prompts.processEvents();
        if (m_run.EscPressed) {
            m_prompts.beep();
            ended = false;
            break;
        }
        // The bank ended on a station already written: the next bank starts
        // with the one after it.
        if (!stations.isEOF()) {
            stations.MoveNext();
            if (stations.isEOF()) {
                m_prompts.show(allTransferredMessage());
                break;
            }
        }
    }
    // A refused tab still becomes the selected one: its page is the first.
    if (!window.selectBankTab(0))
        window.resetPage();
    return ended;
}
