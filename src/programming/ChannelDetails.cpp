#include "programming/ChannelDetails.h"

#include "app/Program.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreError.h"
#include "programming/SequencePlayer.h"
#include "store/ChannelMap.h"
#include "store/CommandLock.h"

namespace {

enum Field { Frequency = 0, Priority = 10, Lockout = 11, Delay = 12, Mode = 13 };

const QString priorityCriteria = QStringLiteral("Priority = True");

void writeField(RecordSet &records, int field, const QVariant &value)
{
    records.Edit();
    try {
        records.setField(field, value);
        records.Update();
    } catch (const RunError &) {
        records.CancelUpdate();
        throw;
    }
}

} // namespace

ChannelDetails::ChannelDetails(Program &program, View view) : m_program(program), m_view(view) {}

RecordSet &ChannelDetails::channel()
{
    return m_program.stores().channelMapSource.Recordset();
}

bool ChannelDetails::load(const std::function<void()> &show)
{
    m_loading = true;
    const bool loaded = readRecord();
    if (loaded && show)
        show();
    m_loading = false;
    return loaded;
}

bool ChannelDetails::readRecord()
{
    DataSource &source =
        m_view == View::Channel ? m_program.stores().channelMapSource : m_program.stores().frequencySource;
    try {
        if (!source.hasRecordset())
            return false;
        RecordSet &records = source.Recordset();
        if (records.AbsolutePosition() < 0)
            return false;
        for (int row = 0; row < shownRows && row < records.FieldCount(); ++row) {
            m_names[size_t(row)] = records.FieldName(row);
            const QString text = records.Field(row).toString();
            m_values[size_t(row)] = text.isEmpty() ? QStringLiteral("Not Available") : text;
        }
        if (m_view == View::Channel) {
            m_mapEditable = ChannelMap::isMapOpen(m_program.stores(), m_program.preferences());
            priority = records.Field(Priority).toBool();
            lockout = records.Field(Lockout).toBool();
            delay = records.Field(Delay).toBool();
            mode = records.Field(Mode).toInt();
        }
    } catch (const RunError &) {
        return false;
    }
    return true;
}

void ChannelDetails::tellError(int number)
{
    m_program.prompts().show(QStringLiteral("There was an error ") + QString::number(number));
}

bool ChannelDetails::locked() const
{
    return m_program.window.commandsLocked;
}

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
            records.CancelUpdate();
            throw;
        }
    } catch (const RunError &e) {
        if (e.number() == StoreError::ZeroLength)
            m_program.prompts().show(
                QStringLiteral(
                    "There was error while closing the details form. The FREQUENCY field cannot be blank. ") +
                QString::number(e.number()));
        else
            tellError(e.number());
        return false;
    }
    m_program.window.notify();
    return true;
}

void ChannelDetails::PriorityClicked(bool ticked)
{
    Program &p = m_program;
    if (m_loading || !editable() || locked())
        return;
    priority = ticked;
    if (!ticked)
        return; // written by Done
    DataSource &map = p.stores().channelMapSource;
    const CommandLock lock(p.window, p.prompts());
    m_doneEnabled = false;
    // All or nothing: the map never ends with two priority channels or none half-way.
    bool inTransaction = false;
    try {
        RecordSet &records = channel();
        const QVariant bookmark = records.Bookmark();
        map.Refresh();
        map.BeginTrans();
        inTransaction = true;
        if (records.RecordCount() > 0) {
            records.MoveFirst();
            if (records.Field(Priority).toBool())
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
        inTransaction = false;
        map.CommitTrans();
    } catch (const RunError &e) {
        if (inTransaction)
            map.RollbackAfterFailure();
        tellError(e.number());
    }
    m_doneEnabled = true;
    p.window.notify();
    p.prompts().processEvents();
}

bool ChannelDetails::Skip()
{
    Program &p = m_program;
    if (!editable() || locked())
        return false;
    DataSource &map = p.stores().channelMapSource;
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
            writeField(records, Lockout, true);
        } catch (const RunError &) {
            map.RollbackAfterFailure();
            throw;
        }
        map.CommitTrans();
    } catch (const RunError &e) {
        tellError(e.number());
        p.window.notify();
        return false;
    }
    p.prompts().beep();
    p.window.notify();
    return true;
}

void ChannelDetails::Clear()
{
    if (!editable() || locked())
        return;
    try {
        ChannelMap::ClearChannel(m_program.stores(), 1);
    } catch (const RunError &e) {
        tellError(e.number());
    }
    m_program.window.notify();
}

void ChannelDetails::Preview()
{
    Program &p = m_program;
    if (locked())
        return;
    // The keys let events run on a serial port: nothing else may start meanwhile.
    const CommandLock lock(p.window, p.prompts());
    p.run().EscPressed = false;
    const bool boxes = m_view == View::Channel;
    PlayPreview(p, value(Frequency), lockout && boxes, delay && boxes);
}
