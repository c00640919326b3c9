/*
 * Carries out the frequency database's edit-mode commands on the frequency data source's current
 * record. Writes go through Edit, setField and Update, with cancelUpdate when one throws. Readers
 * catch RunError and return -1, 0 or false when there is no current record. Every record command
 * emits frequencyDatabaseChanged, also after a failure, so the window reads the state back through
 * the const readers.
 */
#include "store/DatabaseEditor.h"

#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "profile/Preferences.h"
#include "store/FrequencyDatabase.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

namespace {

// These are the field ordinals of the station record. Delete clears ordinals Frequency to PLTone,
// skipping Channel.
enum Ordinal { Frequency = 0, Lockout = 11, Delay = 12, Mode = 13, Channel = 14, PLTone = 15 };

} // namespace

DatabaseEditor::DatabaseEditor(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                               UserPrompts &prompts)
    : m_stores(stores), m_window(window), m_preferences(preferences), m_prompts(prompts)
{}

void DatabaseEditor::askInitializationError(const RunError &error, const QString &text)
{
    askAboutError(m_prompts, error, text, initializationErrorTitle());
}

void DatabaseEditor::Done()
{
    DataSource &data = m_stores.frequencySource;
    try {
        // A grid left on the empty row past the end gets the whole table back.
        if (data.Recordset().isEOF()) {
            data.setRecordSource(m_stores.FreqRecordSource);
            data.Refresh();
            ShowDatabaseCaption(m_stores, m_window, m_preferences);
            m_stores.FreqRecordSource = data.RecordSource();
        }
    } catch (const RunError &e) {
        // Returning here leaves edit mode on, and the controls are not rebuilt.
        askInitializationError(e, FrequencyDatabase::openErrorQuestion());
        return;
    }
    m_stores.setEditingDatabase(false);
    m_window.InitGridControls(m_preferences.ScreenMode);
    m_window.InitTabControl();
    m_window.InitPrevNextControls();
}

bool DatabaseEditor::isOnlyRecordOfTable()
{
    DataSource &shown = m_stores.frequencySource;
    if (shown.Recordset().RecordCount() != 1)
        return false;
    // When the shown source is the table itself, its count of 1 is the table's count.
    const QString table = FrequencyDatabase::tableOf(shown.RecordSource());
    if (table == shown.RecordSource())
        return true;
    // A search or sort shows one row of a table that may hold more; count the
    // table through a data source of its own on the same store.
    DataSource whole;
    whole.setDatabaseName(shown.DatabaseName());
    whole.setConnect(shown.Connect());
    whole.setRecordSource(table);
    whole.Refresh();
    return whole.Recordset().RecordCount() == 1;
}

void DatabaseEditor::Delete()
{
    RecordSet *rs = nullptr;
    try {
        rs = &m_stores.frequencySource.Recordset();
        // The record is cleared instead of deleted only when it is the last one of its whole
        // table. For example, a search showing 1 row of a 30-row table deletes it.
        if (hasCurrentRecord() && isOnlyRecordOfTable()) {
            m_prompts.show(QStringLiteral("This is the only record - it will be cleared instead"));
            rs->Edit();
            for (int i = Frequency; i <= PLTone; ++i) {
                if (i == Channel)
                    continue; // numbered by the store
                // The engine takes no zero-length frequency; null is its empty value.
                rs->setField(i, i == Frequency ? QVariant() : QVariant(QString()));
            }
            rs->Update();
        } else {
            rs->Delete();
            // After the delete, the record set steps forward. If that runs past the end while rows
            // remain, it steps back onto the new last record.
            rs->MoveNext();
            if (rs->isEOF() && rs->RecordCount() > 0)
                rs->MovePrevious();
        }
    } catch (const RunError &e) {
        // rs stays null when fetching the record set threw, and then there is no update to cancel.
        if (rs)
            rs->cancelUpdate();
        askInitializationError(
            e,
            QStringLiteral(
                "An error occurred while trying to delete this record. Do you want to know more about this error?"));
    }
    Q_EMIT m_stores.frequencyDatabaseChanged();
}

void DatabaseEditor::appendRecord()
{
    try {
        RecordSet &rs = m_stores.frequencySource.Recordset();
        rs.AddNew();
        try {
            // A failed save cancels the pending new record before the outer handler shows the
            // error.
            rs.Update();
        } catch (const RunError &) {
            rs.cancelUpdate();
            throw;
        }
        // The saved record is made current through its bookmark.
        rs.setBookmark(rs.lastModified());
    } catch (const RunError &e) {
        m_prompts.show(e.description());
    }
    Q_EMIT m_stores.frequencyDatabaseChanged();
}

void DatabaseEditor::writeField(int ordinal, const QVariant &value)
{
    RecordSet *rs = nullptr;
    try {
        rs = &m_stores.frequencySource.Recordset();
        rs->Edit();
        rs->setField(ordinal, value);
        rs->Update();
    } catch (const RunError &e) {
        if (rs)
            rs->cancelUpdate();
        m_prompts.show(e.description());
    }
    Q_EMIT m_stores.frequencyDatabaseChanged();
}

void DatabaseEditor::SetMode(int k)
{
    writeField(Mode, k);
}

void DatabaseEditor::setDelay(bool on)
{
    writeField(Delay, on);
}

void DatabaseEditor::setLockout(bool on)
{
    writeField(Lockout, on);
}

void DatabaseEditor::rowChanged(int position)
{
    bool moved = false;
    try {
        RecordSet &rs = m_stores.frequencySource.Recordset();
        // A position outside the records, such as the grid's empty row at RecordCount, leaves the
        // current record as it was. In edit mode this gives the empty-row message.
        if (position >= 0 && position < rs.RecordCount()) {
            rs.setAbsolutePosition(position);
            moved = hasCurrentRecord();
        }
    } catch (const RunError &) {
    }
    if (!moved && m_stores.editingDatabase())
        m_prompts.show(QStringLiteral("You probably selected an empty row."));
    Q_EMIT m_stores.frequencyDatabaseChanged();
}

void DatabaseEditor::navigate(Move move)
{
    try {
        RecordSet &rs = m_stores.frequencySource.Recordset();
        // Stepping off either end stays on the end record.
        switch (move) {
        case Move::First: rs.MoveFirst(); break;
        case Move::Previous:
            rs.MovePrevious();
            if (rs.isBOF())
                rs.MoveFirst();
            break;
        case Move::Next:
            rs.MoveNext();
            if (rs.isEOF())
                rs.MoveLast();
            break;
        case Move::Last: rs.MoveLast(); break;
        }
    } catch (const RunError &) {
        // An empty table has nowhere to go.
    }
    Q_EMIT m_stores.frequencyDatabaseChanged();
}

bool DatabaseEditor::hasCurrentRecord() const
{
    try {
        // A current record is taken to exist when reading its Frequency field does not throw
        // RunError.
        m_stores.frequencySource.Recordset().field(Frequency);
        return true;
    } catch (const RunError &) {
        return false;
    }
}

int DatabaseEditor::currentPosition() const
{
    try {
        return m_stores.frequencySource.Recordset().AbsolutePosition();
    } catch (const RunError &) {
        // -1 makes the caption read "Record: 0".
        return -1;
    }
}

QString DatabaseEditor::navigatorCaption() const
{
    return QStringLiteral("Record: ") + QString::number(currentPosition() + 1);
}

int DatabaseEditor::currentMode() const
{
    try {
        return m_stores.frequencySource.Recordset().field(Mode).toInt();
    } catch (const RunError &) {
        return 0;
    }
}

bool DatabaseEditor::readFlag(int ordinal) const
{
    try {
        return m_stores.frequencySource.Recordset().field(ordinal).toBool();
    } catch (const RunError &) {
        return false;
    }
}

bool DatabaseEditor::currentDelay() const
{
    return readFlag(Delay);
}

bool DatabaseEditor::currentLockout() const
{
    return readFlag(Lockout);
}
