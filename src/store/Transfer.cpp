#include "store/Transfer.h"

#include "base/ErrorQuestion.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "profile/DragDropOptions.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

namespace {

enum Ordinal { Frequency = 0, Class_Stat = 9, Priority = 10, Lockout = 11, Delay = 12, Mode = 13 };

const QString transferErrorTitle = QStringLiteral("Transfer Error");

// A profile bound as typed: a number, or a text read with val; null when unused.
bool isEmptyBound(const QVariant &bound)
{
    return !bound.isValid() || bound.isNull() || bound.toString().trimmed().isEmpty();
}

double boundValue(const QVariant &bound)
{
    return bound.typeId() == QMetaType::QString ? val(bound.toString()) : bound.toDouble();
}

// The mode the scanner picks by itself for the frequency just written; the
// channel's mode is left alone when every range is filled and none holds it.
void lookUpMode(const ScannerProfile &profile, UserPrompts &prompts, RecordSet &channel)
{
    const double f = val(channel.field(Frequency).toString());
    for (int i = 0; i < 24; ++i) {
        const ModeRange &range = profile.ModeRanges[size_t(i)];
        if (isEmptyBound(range.lower)) {
            prompts.show(QStringLiteral(
                "The program could not determine what the default AM/FM/WFM mode for this frequency will be. When this channel is downloaded, the AM/FM/WFM mode will be determined by your radio. If you want to be able to set modes other than the default, you must go to the Settings Screen and set the AM/FM defaults and the AM/FM Key. If your radio does not support this function or if you do not wish to see this message, clear the Mode Key text box on the Settings Screen."));
            channel.setField(Mode, 0);
            return;
        }
        if (boundValue(range.lower) <= f && f <= boundValue(range.upper)) {
            channel.setField(Mode, range.mode);
            return;
        }
    }
}

// A yes/no field by its option: 0 off, 1 on, 2 the station's own value.
void setFlag(UserPrompts &prompts, RecordSet &channel, const RecordSet &station, int ordinal, int option,
             const QString &unknownMessage)
{
    switch (option) {
    case DragDropOptions::ForceOff: channel.setField(ordinal, false); break;
    case DragDropOptions::ForceOn: channel.setField(ordinal, true); break;
    case DragDropOptions::FlagFromDatabase: channel.setField(ordinal, station.field(ordinal)); break;
    default:
        prompts.show(unknownMessage);
        channel.setField(ordinal, false);
        break;
    }
}

void writeChannel(const ScannerProfile &profile, const Preferences &preferences, UserPrompts &prompts,
                  RecordSet &channel, const RecordSet &station)
{
    channel.Edit();
    for (int i = Frequency; i <= Class_Stat; ++i) {
        const QVariant value = station.field(i);
        // Exact test: the same words in other letter case are copied unchanged.
        if (value.typeId() == QMetaType::QString && value.toString() == QLatin1String("Not Available"))
            channel.setField(i, QStringLiteral("NA"));
        else
            channel.setField(i, value);
    }
    channel.setField(Priority, false);
    setFlag(
        prompts, channel, station, Lockout, preferences.LockoutDefault,
        QStringLiteral(
            "Unknown Value For Download Lockout Option. Lockout will be set to \"Force to NO\". Please check your download options."));
    setFlag(
        prompts, channel, station, Delay, preferences.DelayDefault,
        QStringLiteral(
            "Unknown Value For Download Delay Option. Delay will be set to \"Force to OFF\". Please check your download options."));
    if (profile.ModeKey.isEmpty() || preferences.ModeDefault == DragDropOptions::NoModeSwitching) {
        channel.setField(Mode, ChannelMode::None);
    } else if (preferences.ModeDefault == DragDropOptions::ModeFromDatabase) {
        channel.setField(Mode, station.field(Mode));
    } else if (preferences.ModeDefault == DragDropOptions::ScannerDefault) {
        lookUpMode(profile, prompts, channel);
    } else {
        prompts.show(QStringLiteral(
            "Unknown Value For Download Mode Option. The scanner's default mode will be used. Please check your download options."));
        channel.setField(Mode, ChannelMode::None);
    }
    channel.Update();
}

QString noEditableMapMessage()
{
    return QStringLiteral("You must first create or open a Channel Map.");
}

void askAboutTransferError(UserPrompts &prompts, const RunError &error)
{
    askAboutError(
        prompts, error,
        QStringLiteral(
            "An error occurred while transferring a record to the Channel Map. Do you want to know more about this error?"),
        transferErrorTitle, UserPrompts::Icon::Question);
}

} // namespace

bool TransferRecord(Stores &stores, const ScannerProfile &profile, const Preferences &preferences,
                    UserPrompts &prompts)
{
    DataSource &map = stores.channelMapSource;
    bool inTransaction = false;
    try {
        RecordSet &station = stores.frequencySource.Recordset();
        RecordSet &channel = map.Recordset();
        map.BeginTrans();
        inTransaction = true;
        try {
            writeChannel(profile, preferences, prompts, channel, station);
        } catch (const RunError &) {
            channel.cancelUpdate();
            throw;
        }
        map.CommitTrans();
    } catch (const RunError &e) {
        if (inTransaction)
            map.rollbackAfterFailure();
        askAboutTransferError(prompts, e);
        return false;
    }
    Q_EMIT stores.channelMapChanged();
    prompts.processEvents();
    return true;
}

bool DropStation(Stores &stores, const MainWindowModel &window, const ScannerProfile &profile,
                 const Preferences &preferences, UserPrompts &prompts, int position)
{
    if (!window.channelGridEditable) {
        prompts.show(noEditableMapMessage());
        return false;
    }
    // The header band and the space below the last shown row hold no channel.
    if (position < 0)
        return false;
    try {
        stores.channelMapSource.Recordset().setAbsolutePosition(position);
    } catch (const RunError &e) {
        askAboutTransferError(prompts, e);
        return false;
    }
    if (TransferRecord(stores, profile, preferences, prompts))
        return true;
    // The dropped-on channel is current even when the copy failed.
    Q_EMIT stores.channelMapChanged();
    return false;
}

namespace {

// The walk's records could not be committed: the disk refused them.
struct WalkCommitFailed
{
    RunError error;
};

// The walk keeps its transferred records in one outer transaction, each
// record in a savepoint of its own (TransferRecord's), so a failed record is
// undone alone and a long walk costs one commit. Whatever ended the walk, the
// records written so far are committed before the user is told anything.
class WalkTransaction
{
public:
    explicit WalkTransaction(Stores &stores) : m_stores(stores) { begin(); }
    ~WalkTransaction()
    {
        try {
            commit();
        } catch (const WalkCommitFailed &) {
            // Only reached while an error is already on its way to the caller.
        }
    }
    WalkTransaction(const WalkTransaction &) = delete;
    WalkTransaction &operator=(const WalkTransaction &) = delete;

    void begin()
    {
        m_stores.channelMapSource.BeginTrans();
        m_open = true;
    }
    void commit()
    {
        if (!m_open)
            return;
        m_open = false;
        // After a failure the engine may have rolled the walk back by itself.
        try {
            if (m_stores.channelMapSource.inTransaction())
                m_stores.channelMapSource.CommitTrans();
        } catch (const RunError &e) {
            throw WalkCommitFailed{e};
        }
    }

private:
    Stores &m_stores;
    bool m_open = false;
};

bool askToContinue(UserPrompts &prompts)
{
    UserPrompts::Message m;
    m.text = QStringLiteral("Do you want to try to continue the transfer?");
    m.title = transferErrorTitle;
    m.buttons = UserPrompts::Buttons::YesNo;
    m.icon = UserPrompts::Icon::Question;
    m.systemModal = true;
    return prompts.messageBox(m) == UserPrompts::Answer::Yes;
}

enum class WalkEnd {
    Count,
    BankFull,
    BankFullQuiet,
    AllTransferred,
    NoStations,
    BeyondMap,
    Escaped,
    Refused
};

// What a walk reads and moves.
struct WalkParts
{
    Stores &stores;
    MainWindowModel &window;
    const ScannerProfile &profile;
    const Preferences &preferences;
    UserPrompts &prompts;
    RunState &run;
};

WalkEnd walk(const WalkParts &parts, int count, WalkTransaction &transaction)
{
    RecordSet &stations = parts.stores.frequencySource.Recordset();
    RecordSet &channels = parts.stores.channelMapSource.Recordset();
    const double perBank = parts.window.channelsPerBank();
    const int bank = parts.window.selectedBankTab;
    const int bankFirst = int(roundHalfEven(perBank * bank));
    const int end = int(roundHalfEven(perBank * bank + perBank));
    int transferred = 0;
    for (;;) {
        if (stations.isEOF() || stations.isBOF())
            return WalkEnd::NoStations;
        if (TransferRecord(parts.stores, parts.profile, parts.preferences, parts.prompts)) {
            ++transferred;
            if (transferred == count)
                return WalkEnd::Count;
            if (channels.AbsolutePosition() == end - 1)
                return count == TransferCount::RestOfBankQuietly ? WalkEnd::BankFullQuiet : WalkEnd::BankFull;
            channels.MoveNext();
            Q_EMIT parts.stores.channelMapChanged();
            parts.prompts.processEvents();
            if (channels.isEOF())
                return WalkEnd::BeyondMap;
            // The grid follows the walk onto the bank's next 20-row page.
            const int position = channels.AbsolutePosition();
            if (perBank > 20 && position > bankFirst && (position - bankFirst) % 20 == 0)
                parts.window.NextRows();
            stations.MoveNext();
            if (stations.isEOF())
                return WalkEnd::AllTransferred;
        } else {
            try {
                transaction.commit();
            } catch (const WalkCommitFailed &) {
                // The user has just been told of the failure; the disk refuses the rest too.
                return WalkEnd::Refused;
            }
            if (!askToContinue(parts.prompts))
                return WalkEnd::Refused;
            transaction.begin();
        }
        parts.prompts.processEvents();
        if (parts.run.EscPressed) {
            parts.prompts.beep();
            return WalkEnd::Escaped;
        }
    }
}

} // namespace

QString allTransferredMessage()
{
    return QStringLiteral("      All Records Have Been Transferred");
}

bool TransferRecords(Stores &stores, MainWindowModel &window, const ScannerProfile &profile,
                     const Preferences &preferences, UserPrompts &prompts, RunState &run, int count)
{
    run.EscPressed = false;
    if (!window.channelGridEditable) {
        prompts.show(noEditableMapMessage());
        return false;
    }
    const CommandLock lock(window, prompts);
    WalkEnd end;
    try {
        WalkTransaction transaction(stores);
        end = walk(WalkParts{stores, window, profile, preferences, prompts, run}, count, transaction);
        transaction.commit();
    } catch (const WalkCommitFailed &failed) {
        Q_EMIT stores.channelMapChanged();
        askAboutTransferError(prompts, failed.error);
        return false;
    }
    Q_EMIT stores.channelMapChanged();
    switch (end) {
    case WalkEnd::Count:
        // The count said is the count asked for: the walk stops exactly there.
        prompts.show(QStringLiteral("       ") + QString::number(count) +
                     QStringLiteral(" Records Transferred"));
        return true;
    case WalkEnd::BankFull: prompts.show(QStringLiteral("           No more room in this bank")); return true;
    case WalkEnd::BankFullQuiet:
    case WalkEnd::NoStations: return true;
    case WalkEnd::AllTransferred: prompts.show(allTransferredMessage()); return true;
    case WalkEnd::BeyondMap:
        prompts.show(QStringLiteral("The Current Record Is Beyond The Last Record In The Channel Map"));
        return false;
    case WalkEnd::Escaped:
    case WalkEnd::Refused: return false;
    }
    return false;
}
