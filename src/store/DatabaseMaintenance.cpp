/*
 * Implements the duplicate-removal and leading-zero commands. Each one checks that its target may
 * be edited, holds a CommandLock, clears EscPressed and points the data source at a sorted or
 * filtered query. It then walks that query, grouping writes through BatchedWrites. It puts back
 * the whole table or map afterwards, also after a RunError and before the user is asked about it.
 * The walks call processEvents between writes, which lets an Esc set EscPressed and stop them at
 * the next check.
 */
#include "store/DatabaseMaintenance.h"

#include "base/ErrorQuestion.h"
#include "base/NumberRules.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "store/ChannelMap.h"
#include "store/CommandLock.h"
#include "store/FrequencyDatabase.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <QElapsedTimer>

// Groups a walk's writes into transactions of up to ten seconds: a walk of
// a hundred thousand deletes must not wait for the disk at each one, and what
// it did before an Esc, a question or a failure is committed and stays.
class BatchedWrites
{
public:
    explicit BatchedWrites(DataSource &source) : m_source(source) {}
    // Destruction commits whatever is still open and swallows a RunError, so a walk left by an
    // exception keeps its earlier writes.
    ~BatchedWrites()
    {
        try {
            commit();
        } catch (const RunError &) {
        }
    }
    BatchedWrites(const BatchedWrites &) = delete;
    BatchedWrites &operator=(const BatchedWrites &) = delete;

    void aboutToWrite()
    {
        // A transaction opens only at the first write after a commit, and the ten-second clock
        // starts then.
        if (!m_open) {
            m_source.BeginTrans();
            m_open = true;
            m_began.start();
        }
    }
    void wrote()
    {
        // This is checked after each write. Writes go on in one transaction until one lands after
        // 10000 ms; that write commits, and the next write opens a new transaction.
        if (m_began.hasExpired(batchMilliseconds))
            commit();
    }
    void commit()
    {
        if (m_open) {
            m_open = false;
            m_source.CommitTrans();
        }
    }

private:
    static constexpr qint64 batchMilliseconds = 10000;
    DataSource &m_source;
    bool m_open = false;
    QElapsedTimer m_began;
};

namespace {

const QString duplicatesTitle = QStringLiteral("Remove Duplicates");

// Either past the last record or an empty set counts as the end.
bool atEnd(const RecordSet &records)
{
    return records.isEOF() || records.RecordCount() == 0;
}

// Digits with at most one point between digits, as nearly every stored
// frequency is, read without the general conversion (a tenth of a walk's
// time): with up to 15 digits both the digits and the power of ten are exact
// doubles, so the one division gives the correctly rounded value, the same as
// the general conversion gives.
bool plainDecimal(const QVariant &value, double *number)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Only text values are parsed here; any other type goes to the general conversion.
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString text = value.toString();
    const qsizetype n = text.size();
    qint64 digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // A sixteenth digit sends the value to the general conversion.
            if (++count > 15)
                return false;
            digits = digits * 10 + (c - u'0');
            decimals += point ? 1 : 0;
        } else if (c == u'.' && !point && i > 0 && i + 1 < n) {
            point = true;
        } else {
            return false;
        }
    }
    if (count == 0)
        return false;
    *number = double(digits) / powers[decimals];
    return true;
}

// The value of a frequency; false when it is not numeric.
bool frequencyValue(const QVariant &frequency, double *number)
{
    if (plainDecimal(frequency, number))
        return true;
    // Values the fast path rejects are checked with IsNumeric and converted with val.
    if (!IsNumeric(frequency))
        return false;
    *number = val(frequency.toString());
    return true;
}

} // namespace

DatabaseMaintenance::DatabaseMaintenance(Stores &stores, MainWindowModel &window,
                                         const Preferences &preferences, UserPrompts &prompts, RunState &run)
    : m_stores(stores), m_window(window), m_preferences(preferences), m_prompts(prompts), m_run(run)
{}

QString DatabaseMaintenance::leadingZeroSource(const QString &table)
{
    // For table T this gives: Select * From T WHERE (([T]![Frequency] Like '0*'));
    return QStringLiteral("Select * From ") + table + QStringLiteral(" WHERE (([") + table +
           QStringLiteral("]![Frequency] Like '0*'));");
}

// The reserved databases are the program's own; no command edits them.
bool DatabaseMaintenance::databaseEditableOrTell()
{
    if (!FrequencyDatabase::isReservedPath(m_stores.frequencySource.DatabaseName()))
        return true;
    m_prompts.show(FrequencyDatabase::reservedEditMessage());
    return false;
}

// The whole table again, on its first row, as the grid shows it normally.
void DatabaseMaintenance::showTable(const QString &table)
{
    DataSource &data = m_stores.frequencySource;
    data.setRecordSource(table);
    ShowDatabaseCaption(m_stores, m_window, m_preferences);
    data.Refresh();
    RecordSet &records = data.Recordset();
    if (records.RecordCount() > 0)
        records.MoveFirst();
    m_stores.FreqRecordSource = data.RecordSource();
    Q_EMIT m_stores.frequencyDatabaseChanged();
}

int DatabaseMaintenance::NonNumericOptions()
{
    UserPrompts::Message m;
    m.text = QStringLiteral(
        "There is a non-numeric frequency in this database. Press Yes to remove it, No to Skip it, Cancel to abort this operation.");
    m.title = duplicatesTitle;
    m.buttons = UserPrompts::Buttons::YesNoCancel;
    m.icon = UserPrompts::Icon::Question;
    m.systemModal = true;
    RecordSet &records = m_stores.frequencySource.Recordset();
    // Yes deletes the record and No keeps it; both then step to the next record. Any other answer
    // returns 0 without moving.
    switch (m_prompts.messageBox(m)) {
    case UserPrompts::Answer::Yes:
        records.Delete();
        // The delete emptied the set or left it past the end, so there is no record to step on
        // from.
        if (atEnd(records))
            return -1;
        break;
    case UserPrompts::Answer::No: break;
    default: return 0;
    }
    records.MoveNext();
    if (!records.isEOF())
        return 1;
    // The step ran past the end, so the last record is made current again and -1 reports the end.
    records.MovePrevious();
    return -1;
}

void DatabaseMaintenance::walkDuplicates(RecordSet &records, BatchedWrites &batch)
{
    UserPrompts &prompts = m_prompts;
    // The question deletes too; its writes are kept before the user is asked.
    auto ask = [&] {
        // The pending transaction is committed before the modal question, which may itself delete
        // a record.
        batch.commit();
        return NonNumericOptions();
    };
    // The record that ended a run of duplicates is the next kept one; its value is known.
    bool known = false;
    double value = 0;
    while (!atEnd(records)) {
        if (m_run.EscPressed) {
            prompts.beep();
            return;
        }
        if (!known && !frequencyValue(records.field(0), &value)) {
            // A result of 1 means a new record is current, and the loop reads it from the start.
            if (ask() == 1)
                continue;
            return;
        }
        known = false;
        // kept is the first value of a run, and each later record with the same value is deleted.
        // For example, sorted texts "100", "100.0" and "101" delete "100.0"; "101" becomes the
        // next kept record, with known set.
        const double kept = value;
        records.MoveNext();
        while (!records.isEOF()) {
            if (!frequencyValue(records.field(0), &value)) {
                // Continuing the inner loop compares the new current record with the same kept
                // value.
                if (ask() == 1)
                    continue;
                return;
            }
            if (value != kept) {
                known = true;
                break; // the next kept record
            }
            batch.aboutToWrite();
            records.Delete();
            batch.wrote();
            if (atEnd(records))
                return;
            records.MoveNext();
            // When the step after a delete runs past the end, the walk steps back onto the last
            // record and ends.
            if (records.isEOF()) {
                records.MovePrevious();
                return;
            }
            // Events run after each delete, and an Esc is checked right after them.
            prompts.processEvents();
            if (m_run.EscPressed) {
                prompts.beep();
                return;
            }
        }
    }
}

bool DatabaseMaintenance::RemoveDuplicates()
{
    UserPrompts &prompts = m_prompts;
    if (!databaseEditableOrTell())
        return false;
    const QString table = m_stores.FreqRecordSource;
    DataSource &data = m_stores.frequencySource;
    const CommandLock lock(m_window, m_prompts);
    // The flag is cleared first, so an Esc pressed before the command does not stop it.
    m_run.EscPressed = false;
    try {
        {
            // Text order: only neighbours are compared.
            data.setRecordSource(QStringLiteral("SELECT * From ") + table +
                                 QStringLiteral(" Order by [Frequency];"));
            data.Refresh();
            RecordSet &records = data.Recordset();
            BatchedWrites batch(data);
            // The walk starts on the first row of the sorted set.
            if (records.RecordCount() > 0)
                records.setAbsolutePosition(0);
            walkDuplicates(records, batch);
            // Committing inside the try lets a failed commit reach the error handler; the
            // destructor then finds nothing open.
            batch.commit();
        }
        // The beep sounds whenever the walk returns, after an Esc or a Cancel as well as at the
        // end.
        prompts.beep();
        showTable(table);
    } catch (const RunError &e) {
        // The table is put back first, and a second failure is ignored so that the first one is
        // the one reported.
        try {
            showTable(table);
        } catch (const RunError &) {
        }
        askAboutError(
            prompts, e,
            QStringLiteral(
                "An error occurred while trying to remove duplicates. Do you want to know more about this error?"),
            duplicatesTitle, UserPrompts::Icon::Critical);
        return false;
    }
    return true;
}

void DatabaseMaintenance::stripZeroes(RecordSet &records, BatchedWrites &batch)
{
    UserPrompts &prompts = m_prompts;
    while (!atEnd(records)) {
        QString s = records.field(0).toString();
        // Only a digit converts to a number; the record is left as it was.
        for (;;) {
            if (s.isEmpty() || s[0] < u'0' || s[0] > u'9')
                throw RunError(
                    RunError::TypeMismatch,
                    QStringLiteral(
                        "Type mismatch: the frequency '%1' does not begin with a number once its leading zeroes are removed.")
                        .arg(records.field(0).toString()));
            if (s[0] != u'0')
                break;
            s.remove(0, 1);
        }
        // The transaction is open before Edit, so the edit belongs to the batch.
        batch.aboutToWrite();
        records.Edit();
        try {
            records.setField(0, s);
            records.Update();
        } catch (const RunError &) {
            // The pending edit is cancelled before the error leaves the walk; the destructor of
            // BatchedWrites then commits the earlier records.
            records.cancelUpdate();
            throw;
        }
        batch.wrote();
        records.MoveNext();
        prompts.processEvents();
        if (m_run.EscPressed) {
            prompts.beep();
            return;
        }
    }
}

void DatabaseMaintenance::askAboutZeroesError(const RunError &error)
{
    askAboutError(
        m_prompts, error,
        QStringLiteral(
            "An error occurred while trying to remove leading zeroes. There might be an invalid frequency entry in one or more records in this database. Do you want to know more about this error?"),
        QStringLiteral("Remove Zeroes Error"), UserPrompts::Icon::None);
}

bool DatabaseMaintenance::RemoveLeadingZeroes()
{
    if (!databaseEditableOrTell())
        return false;
    const QString table = m_stores.FreqRecordSource;
    DataSource &data = m_stores.frequencySource;
    const CommandLock lock(m_window, m_prompts);
    m_run.EscPressed = false;
    try {
        {
            data.setRecordSource(leadingZeroSource(table));
            data.Refresh();
            BatchedWrites batch(data);
            stripZeroes(data.Recordset(), batch);
            batch.commit();
        }
        showTable(table);
    } catch (const RunError &e) {
        try {
            showTable(table);
        } catch (const RunError &) {
        }
        askAboutZeroesError(e);
        return false;
    }
    return true;
}

bool DatabaseMaintenance::RemoveMapLeadingZeroes()
{
    if (!ChannelMap::isMapOpen(m_stores, m_preferences)) {
        m_prompts.show(ChannelMap::noMapMessage(), QStringLiteral("Remove Leading Zeroes"),
                       UserPrompts::Icon::Exclamation);
        return false;
    }
    // The channel map's table is always "DefaultTable".
    const QString table = QStringLiteral("DefaultTable");
    DataSource &map = m_stores.channelMapSource;
    // Tab 0 is selected before the walk and again after the map is reloaded.
    m_window.selectBankTab(0);
    const CommandLock lock(m_window, m_prompts);
    m_run.EscPressed = false;
    // The whole map again, on its first channel.
    auto showMap = [&] {
        map.setRecordSource(table);
        map.Refresh();
        m_window.selectBankTab(0);
    };
    try {
        {
            map.setRecordSource(leadingZeroSource(table));
            map.Refresh();
            BatchedWrites batch(map);
            stripZeroes(map.Recordset(), batch);
            batch.commit();
        }
        showMap();
    } catch (const RunError &e) {
        try {
            showMap();
        } catch (const RunError &) {
        }
        askAboutZeroesError(e);
        return false;
    }
    return true;
}
