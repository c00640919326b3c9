/*
 * Backs the details dialog's logic without widgets. load reads the current record of the channel
 * map or of the frequency source into the name and value rows and, in the channel view, into the
 * priority, lockout, delay and mode members that the boxes edit. Done writes those four members
 * back into the channel map record in one edit. Skip overwrites the record as a skipped channel
 * inside a transaction, Clear hands it to ChannelMap, and PriorityClicked moves the map's priority
 * flag to it. Preview plays the shown frequency through SequencePlayer and records it with
 * SentRecord.
 */
#include "programming/ChannelDetails.h"

#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreError.h"
#include "keypad/Devices.h"
#include "profile/Preferences.h"
#include "profile/ScannerProfile.h"
#include "programming/SentRecord.h"
#include "programming/SequencePlayer.h"
#include "store/ChannelMap.h"
#include "store/CommandLock.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

namespace {

// Column ordinals of a channel map record: Frequency is column 0 and the four settings Done writes
// sit at 10 to 13, which is why Skip blanks 1 to 9 as text and zeroes 10 to 13.
enum Field { Frequency = 0, Priority = 10, Lockout = 11, Delay = 12, Mode = 13 };

// The FindNext criteria PriorityClicked uses to reach each remaining priority record in turn.
const QString priorityCriteria = QStringLiteral("Priority = True");

// Writes one field in its own Edit/Update; on a RunError the pending edit is cancelled before
// rethrowing, so the caller's rollback or error message starts from a record with no edit open.
void writeField(RecordSet &records, int field, const QVariant &value)
{
    records.Edit();
    try {
        records.setField(field, value);
        records.Update();
    } catch (const RunError &) {
        records.cancelUpdate();
        throw;
    }
}

} // namespace

ChannelDetails::ChannelDetails(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                               MainWindowModel &window, const Preferences &preferences, View view)
    : m_profile(profile), m_devices(devices), m_run(run), m_stores(stores), m_window(window),
      m_preferences(preferences), m_view(view)
{}

// Always the channel map, whatever the view; only the editing actions use it, and editable()
// restricts them to the channel view.
RecordSet &ChannelDetails::channel()
{
    return m_stores.channelMapSource.Recordset();
}

// m_loading stays set through both the read and `show`, so box changes fired while the widgets are
// filled reach PriorityClicked as loading and are ignored; `show` is skipped when nothing was
// read.
bool ChannelDetails::load(const std::function<void()> &show)
{
    m_loading = true;
    const bool loaded = readRecord();
    if (loaded && show)
        show();
    m_loading = false;
    return loaded;
}

// False when the source has no record set, has no current record (negative position), or throws a
// RunError while reading; rows filled before the error keep their new text.
bool ChannelDetails::readRecord()
{
    DataSource &source = m_view == View::Channel ? m_stores.channelMapSource : m_stores.frequencySource;
    try {
        if (!source.hasRecordset())
            return false;
        RecordSet &records = source.Recordset();
        if (records.AbsolutePosition() < 0)
            return false;
        // At most shownRows columns are copied, fewer when the record has fewer fields; rows
        // beyond that are not cleared here.
        for (int row = 0; row < shownRows && row < records.fieldCount(); ++row) {
            m_names[size_t(row)] = records.fieldName(row);
            const QString text = records.field(row).toString();
            // A null field also gives empty text, so null and empty both show "Not Available".
            m_values[size_t(row)] = text.isEmpty() ? QStringLiteral("Not Available") : text;
        }
        if (m_view == View::Channel) {
            // m_mapEditable is only refreshed in the channel view; editable() ignores it in the
            // station view anyway.
            m_mapEditable = ChannelMap::isMapOpen(m_stores, m_preferences);
            priority = records.field(Priority).toBool();
            lockout = records.field(Lockout).toBool();
            delay = records.field(Delay).toBool();
            mode = records.field(Mode).toInt();
        }
    } catch (const RunError &) {
        return false;
    }
    return true;
}

void ChannelDetails::tellError(int number)
{
    m_devices.prompts().show(QStringLiteral("There was an error ") + QString::number(number));
}

bool ChannelDetails::locked() const
{
    return m_window.commandsLocked;
}

// Returns true to close the dialog. It returns false and changes nothing while locked, and returns
// false after a failed write. Clear is re-enabled first. A non-editable view closes without
// writing. A mode outside 1 to 3 is stored as 0, for example 5 becomes 0.
bool ChannelDetails::Done()
{
    if (locked())
        return false;
    m_clearEnabled = true;
    if (!editable())
        return true;
    try {
        RecordSet &records = channel();
        records.Edit();
        try {
            records.setField(Priority, priority);
            records.setField(Lockout, lockout);
            records.setField(Delay, delay);
            records.setField(Mode, mode >= 1 && mode <= 3 ? mode : 0);
            records.Update();
        } catch (const RunError &) {
            records.cancelUpdate();
            throw;
        }
    } catch (const RunError &e) {
        // A zero-length error gets the message that the Frequency field is blank; any other number
        // goes through tellError.
        if (e.number() == StoreError::ZeroLength)
            m_devices.prompts().show(
                QStringLiteral(
                    "There was error while closing the details form. The FREQUENCY field cannot be blank. ") +
                QString::number(e.number()));
        else
            tellError(e.number());
        return false;
    }
    m_window.notify();
    return true;
}

// Unticking only updates the member, which Done later writes. Ticking clears the flag on every
// other record and sets it on this one within one transaction, with Done disabled meanwhile.
void ChannelDetails::PriorityClicked(bool ticked)
{
    if (m_loading || !editable() || locked())
        return;
    priority = ticked;
    if (!ticked)
        return; // written by Done
    DataSource &map = m_stores.channelMapSource;
    const CommandLock lock(m_window, m_devices.prompts());
    m_doneEnabled = false;
    // All or nothing: the map never ends with two priority channels or none half-way.
    bool inTransaction = false;
    try {
        RecordSet &records = channel();
        // Taken before the refresh and the scan move the current record, so the clicked record can
        // be found again before its flag is set.
        const QVariant bookmark = records.Bookmark();
        map.Refresh();
        map.BeginTrans();
        inTransaction = true;
        if (records.RecordCount() > 0) {
            // The first record is checked by hand because the FindNext loop only looks at records
            // after the current one.
            records.MoveFirst();
            if (records.field(Priority).toBool())
                writeField(records, Priority, false);
            for (;;) {
                records.FindNext(priorityCriteria);
                if (records.NoMatch())
                    break;
                writeField(records, Priority, false);
            }
        }
        map.Refresh();
        records.setBookmark(bookmark);
        writeField(records, Priority, true);
        // Cleared before the commit, so a RunError from CommitTrans itself goes to the message
        // without rollbackAfterFailure.
        inTransaction = false;
        map.CommitTrans();
    } catch (const RunError &e) {
        if (inTransaction)
            map.rollbackAfterFailure();
        tellError(e.number());
    }
    // Re-enabled whether the transaction committed or failed.
    m_doneEnabled = true;
    m_window.notify();
    m_devices.prompts().processEvents();
}

// Turns the record into a skipped channel: Frequency "Skip", fields 1 to 9 empty text, 10 to 13
// zero, then Lockout true, each field in its own edit within one transaction. It beeps and returns
// true to close the dialog; a failure returns false.
bool ChannelDetails::Skip()
{
    if (!editable() || locked())
        return false;
    DataSource &map = m_stores.channelMapSource;
    try {
        RecordSet &records = channel();
        // The field-by-field writes land together or not at all.
        map.BeginTrans();
        try {
            writeField(records, Frequency, QStringLiteral("Skip"));
            for (int field = 1; field <= 9; ++field)
                writeField(records, field, QStringLiteral(""));
            for (int field = Priority; field <= Mode; ++field)
                writeField(records, field, 0);
            // The loop above zeroed Lockout with the others, so it is written twice and ends true.
            writeField(records, Lockout, true);
        } catch (const RunError &) {
            map.rollbackAfterFailure();
            throw;
        }
        map.CommitTrans();
    } catch (const RunError &e) {
        tellError(e.number());
        m_window.notify();
        return false;
    }
    m_devices.prompts().beep();
    m_window.notify();
    return true;
}

void ChannelDetails::Clear()
{
    if (!editable() || locked())
        return;
    try {
        // Errors are shown and the window is notified either way; the dialog stays open.
        ChannelMap::ClearChannel(m_stores, 1);
    } catch (const RunError &e) {
        tellError(e.number());
    }
    m_window.notify();
}

// The lock is held through the whole preview. EscPressed is reset first, so only an Esc pressed
// during this preview can stop it. Lockout and delay go out only in the channel view; the station
// view previews the bare frequency.
void ChannelDetails::Preview()
{
    if (locked())
        return;
    // The keys let events run on a serial port: nothing else may start meanwhile.
    const CommandLock lock(m_window, m_devices.prompts());
    m_run.EscPressed = false;
    const bool boxes = m_view == View::Channel;
    const QString frequency = value(Frequency);
    // Returns with nothing sent when the frequency text is empty or "Empty".
    if (frequency.isEmpty() || frequency == QLatin1String("Empty"))
        return;
    // The preview uses the scanner's last channel.
    const int last = m_profile.NumberOfChannels - 1;
    SentRecord sent(m_preferences.InstallPath, m_profile.ActiveScanner, m_devices.prompts());
    // sending is marked before the keys go out; sent follows only after a complete play that
    // neither Esc nor an end request interrupted.
    sent.sending(last);
    const bool played = SequencePlayer(m_profile, m_devices, m_run, m_stores, m_window)
                            .playPreview(frequency, lockout && boxes, delay && boxes);
    // Esc may have ended it before its last key.
    if (played && !m_run.EscPressed && !m_run.endRequested())
        sent.sent(last, SentChannel::preview(frequency, lockout && boxes, delay && boxes));
}
