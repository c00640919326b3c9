/*
 * Runs a subclass's query against the frequency data source, and on cancel goes back to the whole
 * current table. Search and cancel both save the record source first and put it back when the
 * refresh fails, then rethrow so that one handler notifies the window and asks the dialog's
 * search-error question. m_countText holds the label for the last result; transfer only runs the
 * dialog's bound callback and notifies the window.
 */
#include "store/StationSearch.h"

#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "store/FrequencyDatabase.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

StationSearch::StationSearch(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                             UserPrompts &prompts, QString errorText)
    : m_stores(stores), m_window(window), m_preferences(preferences), m_prompts(prompts),
      m_errorText(std::move(errorText))
{}

StationSearch::~StationSearch() = default;

QString StationSearch::quoted(const QString &text)
{
    QString inner = text;
    // For O'Brien the result is 'O''Brien'.
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

QString StationSearch::table() const
{
    return m_stores.FreqRecordSource;
}

QString StationSearch::noMatchText() const
{
    return QStringLiteral("No Matching Records Found");
}

void StationSearch::askAboutSearchError(const RunError &error)
{
    askAboutError(m_prompts, error, m_errorText, searchErrorTitle());
}

QString StationSearch::searchErrorTitle()
{
    return QStringLiteral("Search Error");
}

bool StationSearch::available() const
{
    return !m_window.commandsLocked;
}

bool StationSearch::transferEnabled() const
{
    return !m_stores.editingDatabase() && available();
}

bool StationSearch::search()
{
    if (!available())
        return false;
    DataSource &source = m_stores.frequencySource;
    const Query q = query();
    const QString previous = source.RecordSource();
    try {
        source.setRecordSource(q.recordSource);
        try {
            source.Refresh();
        } catch (const RunError &) {
            // The grid still shows the previous result; the record source must say so.
            source.setRecordSource(previous);
            throw;
        }
        if (q.caption.isEmpty())
            ShowDatabaseCaption(m_stores, m_window, m_preferences);
        else
            m_window.databaseGridCaption = q.caption;
        RecordSet &records = source.Recordset();
        // BOF and EOF both set means no rows, so no move is tried.
        if (records.isBOF() && records.isEOF()) {
            m_countText = noMatchText();
        } else {
            // To the end and back, so that the count is exact.
            records.MoveLast();
            records.MoveFirst();
            // With 12 rows the label reads "12 Records Found".
            m_countText = QString::number(records.RecordCount()) + QStringLiteral(" Records Found");
        }
    } catch (const RunError &e) {
        // Notified on failure too, since the record source, caption or position may already have
        // changed before the throw.
        m_window.notify();
        askAboutSearchError(e);
        return false;
    }
    m_window.notify();
    // Lets pending events run so the window can catch up before the caller goes on.
    m_prompts.processEvents();
    return true;
}

bool StationSearch::cancel()
{
    if (!available())
        return false;
    DataSource &source = m_stores.frequencySource;
    const QString previous = source.RecordSource();
    try {
        // Cancel reads the plain table name from table(), not a query.
        source.setRecordSource(table());
        ShowDatabaseCaption(m_stores, m_window, m_preferences);
        try {
            source.Refresh();
        } catch (const RunError &) {
            source.setRecordSource(previous);
            throw;
        }
        // Stored back only after a successful refresh, so a failed cancel leaves FreqRecordSource
        // unchanged.
        m_stores.FreqRecordSource = source.RecordSource();
        RecordSet &records = source.Recordset();
        if (!(records.isBOF() && records.isEOF()))
            records.MoveFirst();
    } catch (const RunError &e) {
        m_window.notify();
        askAboutSearchError(e);
        return false;
    }
    m_window.notify();
    return true;
}

void StationSearch::transfer()
{
    // Does nothing until a dialog has bound transferRecords, or while edit mode or a command lock
    // holds.
    if (!transferEnabled() || !transferRecords)
        return;
    transferRecords();
    m_window.notify();
}
