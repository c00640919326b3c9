/*
 * Plays a scanner profile's key sequence for a channel, a priority setting, a preview or a search
 * range. Each public play method builds a Walker from one of five fixed PlayerRules rows and the
 * frequencies to type. The Walker steps through the profile's 25-entry sequence and stops at the
 * first entry beginning with ';'. Pause, channel-number and frequency steps are interpreted, the
 * lockout, delay and mode keys are pressed conditionally when the rules say so, and any other step
 * is pressed as a key. Only KeyFailed counts as failure, from a key, SetMode or SetPriority that
 * did not go out or from an end request; refused, skipped and escaped walks do not.
 */
#include "programming/SequencePlayer.h"

#include "base/Clock.h"
#include "base/NumberRules.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "keypad/Devices.h"
#include "profile/ScannerProfile.h"
#include "programming/ChannelRecord.h"
#include "programming/SearchRange.h"
#include "programming/SetMode.h"
#include "programming/SetPriority.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <QVector>

namespace {

// These step names are compared verbatim with the sequence entries.
const QString pauseStep = QStringLiteral("Pause100mS");
const QString channelStep = QStringLiteral("Enter Channel");
const QString frequencyStep = QStringLiteral("Enter Frequency");
// The text typed for a missing frequency or one replaced by the rules.
const QString noFrequencyText = QStringLiteral("000.0000");

// What distinguishes one player from another.
struct PlayerRules
{
    // Sequence picks the profile array that is walked, Number how the channel-number step is
    // formed, and NotNumeric what a non-numeric frequency does.
    enum class Sequence { Channel, Scan, Priority };
    enum class Number { Record, CurrentMapRecord, LastChannel };
    enum class NotNumeric { StopCommand, SkipChannel, Substitute, TypeAsIs, SearchLimit };

    Sequence sequence = Sequence::Channel;
    Number number = Number::Record;
    NotNumeric notNumeric = NotNumeric::TypeAsIs;
    bool dropLeadingBlanks = false;
    bool lockoutAndDelayKeys = false; // the lockout and delay keys pressed only when asked for
    bool modeBySetMode = false;       // the mode key pressed by SetMode, not as an ordinary key
    bool tellFailedKey = false;       // "Could not download to scanner" after the port's message
    bool priorityAtEnd = false;
    bool escStops = false; // Esc ends the sequence before its next step, with a beep
};

// channelResult turns Refused, Skipped and Escaped into PlayResult::Skipped; the bool play methods
// count them as success.
enum class Outcome { Completed, Refused, Skipped, KeyFailed, Escaped };

} // namespace

class SequencePlayer::Walker
{
public:
    // Holds references to the rules and the record, so each play method builds and plays it within
    // one expression.
    Walker(SequencePlayer &player, const PlayerRules &rules, const ChannelRecord &record,
           QVector<QVariant> frequencies)
        : m_player(player), m_keys(player.m_keys), m_profile(m_keys.profile()),
          m_prompts(m_keys.devices().prompts()), m_run(m_keys.run()), m_rules(rules), m_record(record),
          m_frequencies(std::move(frequencies))
    {}

    Outcome play()
    {
        const std::array<QString, 25> &steps = sequence();
        for (const QString &step : steps) {
            // Entries after the first ';' entry are never reached.
            if (step.startsWith(QLatin1Char(';')))
                break;
            // Esc is checked before each step, so a preview stops between keys and never inside
            // one.
            if (m_rules.escStops && m_run.EscPressed) {
                m_prompts.beep();
                return Outcome::Escaped;
            }
            bool sent = true;
            if (step == pauseStep) {
                m_keys.devices().clock().sleep(100);
            } else if (step == channelStep) {
                sent = m_keys.TypeKeys(channelNumber());
            } else if (step == frequencyStep) {
                const Outcome o = enterFrequency();
                // A failed frequency key goes through keyFailed, so the failure message can be
                // shown; Refused and Skipped return without it.
                if (o == Outcome::KeyFailed)
                    return keyFailed();
                if (o != Outcome::Completed)
                    return o;
            } else if (m_rules.lockoutAndDelayKeys && step == m_profile.LockoutKey) {
                // Pressed only for a locked-out record or one with no frequency. An empty step
                // that equals an empty LockoutKey is passed over here instead of being pressed.
                if (!step.isEmpty() && (m_record.lockout || m_record.hasNoFrequency()))
                    sent = m_keys.PressKey(step);
            } else if (m_rules.lockoutAndDelayKeys && step == m_profile.DelayKey) {
                if (!step.isEmpty() && m_record.delay)
                    sent = m_keys.PressKey(step);
            } else if (m_rules.modeBySetMode && step == m_profile.ModeKey) {
                // Modes 1 to 3 go through SetMode with the record's frequency; any other mode
                // presses nothing.
                if (!step.isEmpty() && m_record.mode >= 1 && m_record.mode <= 3)
                    sent = SetMode(m_keys, m_record.frequency, m_record.mode);
            } else {
                sent = m_keys.PressKey(step);
            }
            // Events run during a serial key may have ended the program.
            if (!sent || m_run.endRequested())
                return keyFailed();
        }
        // The priority is set after the whole sequence, and only when the profile has a priority
        // key.
        if (m_rules.priorityAtEnd && !m_profile.PriorityKey.isEmpty() && !SetPriority(m_player, m_record))
            return keyFailed();
        // Checked again, because the last step or SetPriority may have run events that ended the
        // program.
        return m_run.endRequested() ? keyFailed() : Outcome::Completed;
    }

private:
    // A key that failed because the program is ending needs no word more.
    Outcome keyFailed()
    {
        if (m_rules.tellFailedKey && !m_run.endRequested())
            m_prompts.show(downloadFailedMessage());
        return Outcome::KeyFailed;
    }

    const std::array<QString, 25> &sequence() const
    {
        switch (m_rules.sequence) {
        case PlayerRules::Sequence::Scan: return m_profile.ScanSequence;
        case PlayerRules::Sequence::Priority: return m_profile.PrioritySequence;
        default: return m_profile.ChannelSequence;
        }
    }

    QString channelNumber() const
    {
        switch (m_rules.number) {
        // The preview always goes into the last channel, for example "200" for a 200-channel
        // profile.
        case PlayerRules::Number::LastChannel: return QString::number(m_profile.NumberOfChannels);
        case PlayerRules::Number::CurrentMapRecord:
            // Search ranges pass an empty ChannelRecord, so the number comes from the channel
            // map's current record instead.
            return channelNumberText(m_profile, m_player.bankTab(),
                                     m_player.m_stores.channelMapSource.Recordset().AbsolutePosition());
        default: return channelNumberText(m_profile, m_player.bankTab(), m_record.position);
        }
    }

    // Each "Enter Frequency" takes the next frequency; the last one stays.
    QVariant nextFrequency()
    {
        // For example, a search range passes {lower, upper}: the first Enter Frequency types
        // lower, the second upper, and any later one types upper again.
        const qsizetype i = std::min(m_nextFrequency++, m_frequencies.size() - 1);
        return m_frequencies.value(i);
    }

    Outcome type(const QString &text)
    {
        return m_keys.TypeKeys(text) ? Outcome::Completed : Outcome::KeyFailed;
    }

    Outcome enterFrequency()
    {
        const QVariant frequency = nextFrequency();
        // SearchLimit tests the value itself rather than its text, and types numbers through
        // numberText.
        if (m_rules.notNumeric == PlayerRules::NotNumeric::SearchLimit) {
            if (IsNumeric(frequency))
                return type(numberText(frequency));
            m_prompts.show(
                QStringLiteral("Frequencies must be numeric values. 0000.0000 will be substituted"),
                QStringLiteral("Search Limit Error"));
            return type(noFrequencyText);
        }

        QString text = frequency.toString();
        // Under every other rule, an empty text or "Empty" is typed as 000.0000 before the numeric
        // test.
        if (text.isEmpty() || text == QLatin1String("Empty"))
            return type(noFrequencyText);
        // TypeAsIs, used by the priority rules, falls through and types the text as it stands.
        if (!IsNumeric(text)) {
            switch (m_rules.notNumeric) {
            case PlayerRules::NotNumeric::StopCommand:
                m_prompts.show(QStringLiteral(
                    "The frequency contains non-numeric data or the \"Skip\" flag. This channel will not be programmed."));
                return Outcome::Refused;
            case PlayerRules::NotNumeric::SkipChannel: return Outcome::Skipped;
            case PlayerRules::NotNumeric::Substitute:
                m_prompts.show(QStringLiteral(
                    "The frequency specified is a non-numeric value. 000.0000 will be programmed."));
                return type(noFrequencyText);
            default: break;
            }
        }
        if (m_rules.dropLeadingBlanks) {
            qsizetype blanks = 0;
            while (blanks < text.size() && text[blanks] == QLatin1Char(' '))
                ++blanks;
            text.remove(0, blanks);
        }
        return type(text);
    }

    // A number is typed as its shortest text; a stored text as it stands.
    static QString numberText(const QVariant &value)
    {
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return QString::number(value.toDouble(), 'g', 15);
        return value.toString();
    }

    SequencePlayer &m_player;
    const KeyMatrixDriver &m_keys;
    const ScannerProfile &m_profile;
    UserPrompts &m_prompts;
    RunState &m_run;
    const PlayerRules &m_rules;
    const ChannelRecord &m_record;
    QVector<QVariant> m_frequencies;
    qsizetype m_nextFrequency = 0;
};

namespace {

using R = PlayerRules;

// The players, one row each; what a row leaves out is off.
const PlayerRules selectedChannelRules{.sequence = R::Sequence::Channel,
                                       .number = R::Number::Record,
                                       .notNumeric = R::NotNumeric::StopCommand,
                                       .dropLeadingBlanks = true,
                                       .lockoutAndDelayKeys = true,
                                       .modeBySetMode = true,
                                       .tellFailedKey = true,
                                       .priorityAtEnd = true};
// Non-numeric frequencies skip the channel silently, and a failed key shows no message of its own.
const PlayerRules bankChannelRules{.sequence = R::Sequence::Channel,
                                   .number = R::Number::Record,
                                   .notNumeric = R::NotNumeric::SkipChannel,
                                   .dropLeadingBlanks = true,
                                   .lockoutAndDelayKeys = true,
                                   .modeBySetMode = true,
                                   .priorityAtEnd = true};
// Leaves lockoutAndDelayKeys and modeBySetMode off, so every key of the priority sequence is
// pressed.
const PlayerRules priorityRules{
    .sequence = R::Sequence::Priority, .number = R::Number::Record, .notNumeric = R::NotNumeric::TypeAsIs};
// Only this row lets Esc stop the walk.
const PlayerRules previewRules{.sequence = R::Sequence::Channel,
                               .number = R::Number::LastChannel,
                               .notNumeric = R::NotNumeric::Substitute,
                               .lockoutAndDelayKeys = true,
                               .escStops = true};
// Leaves lockoutAndDelayKeys and modeBySetMode off, so the scan sequence's lockout, delay and mode
// keys are pressed as ordinary keys.
const PlayerRules searchRangeRules{.sequence = R::Sequence::Scan,
                                   .number = R::Number::CurrentMapRecord,
                                   .notNumeric = R::NotNumeric::SearchLimit};

// Only KeyFailed becomes Failed; every outcome other than Completed becomes Skipped.
PlayResult channelResult(Outcome o)
{
    switch (o) {
    case Outcome::Completed: return PlayResult::Completed;
    case Outcome::KeyFailed: return PlayResult::Failed;
    default: return PlayResult::Skipped;
    }
}

} // namespace

// Without bank prefixes, position 65 gives "66". With them, 200 channels in 10 banks give 20 per
// bank, so bank 3 at position 65 gives place 5 and "305". With 50 channels in 4 banks, bank 1
// starts at 12.5, rounded half-even to 12, so position 15 gives "103". With no banks, the place is
// the position itself.
QString channelNumberText(const ScannerProfile &profile, int selectedBankTab, int position)
{
    if (!profile.bankPrefixedChannels())
        return QString::number(std::int64_t(position) + 1);
    const int bank = selectedBankTab;
    const double perBank =
        profile.NumberOfBanks > 0 ? double(profile.NumberOfChannels) / profile.NumberOfBanks : 0.0;
    // Banks start where the bank download puts them: at the nearest whole position.
    const std::int64_t place = position - roundHalfEven(perBank * bank);
    // A zero pads only places below 10; a place of 100 or more is written out with all its digits.
    return QString::number(bank) + (place < 10 ? QStringLiteral("0") : QString()) + QString::number(place);
}

SequencePlayer::SequencePlayer(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                               const MainWindowModel &window)
    : m_keys(profile, devices, run), m_stores(stores), m_window(window)
{}

int SequencePlayer::bankTab() const
{
    // A bank tab set on the player (0 or more) takes precedence over the window's selected tab.
    return m_bankTab >= 0 ? m_bankTab : m_window.selectedBankTab;
}

PlayResult SequencePlayer::playSelectedChannel(const ChannelRecord &record)
{
    // Each channel play passes its one frequency, so every Enter Frequency step types that
    // frequency.
    return channelResult(Walker(*this, selectedChannelRules, record, {record.frequency}).play());
}

QString downloadFailedMessage()
{
    return QStringLiteral("Could not download to scanner");
}

PlayResult SequencePlayer::playBankChannel(const ChannelRecord &record)
{
    return channelResult(Walker(*this, bankChannelRules, record, {record.frequency}).play());
}

bool SequencePlayer::playPrioritySequence(const ChannelRecord &record)
{
    return Walker(*this, priorityRules, record, {record.frequency}).play() != Outcome::KeyFailed;
}

bool SequencePlayer::playPreview(const QString &frequency, bool lockout, bool delay)
{
    // A preview with no frequency plays nothing and reports success.
    if (frequency.isEmpty() || frequency == QLatin1String("Empty"))
        return true;
    ChannelRecord shown;
    shown.frequency = frequency;
    shown.lockout = lockout;
    shown.delay = delay;
    return Walker(*this, previewRules, shown, {shown.frequency}).play() != Outcome::KeyFailed;
}

bool SequencePlayer::playSearchRange(const SearchRange &range)
{
    // A range without a description is passed over as a success, so downloadAll goes on to the
    // next one.
    if (range.description.toString().isEmpty())
        return true;
    const ChannelRecord none;
    return Walker(*this, searchRangeRules, none, {range.lower, range.upper}).play() != Outcome::KeyFailed;
}
