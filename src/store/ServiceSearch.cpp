/*
 * Searches the current table for stations whose Radio_Stat equals the code picked in the service
 * list. openCodes fills the list, selectRow moves its current record as the grid selection
 * changes, and search reads that record's Code into m_serviceCode before the shared search builds
 * its query from it. Without an opened list or a current row, search tells the user and stops.
 */
#include "store/ServiceSearch.h"

#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "profile/Preferences.h"

// The base class asks this question whenever a station search fails.
ServiceSearch::ServiceSearch(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                             UserPrompts &prompts)
    : StationSearch(
          stores, window, preferences, prompts,
          QStringLiteral(
              "An error occurred while searching the frequency database. There may be an invalid Radio Service entry in one or more records of the database. Do you want to know more about this error?"))
{}

bool ServiceSearch::openCodes()
{
    try {
        // The list always comes from service.mdb in the install folder, not from the open
        // frequency store.
        m_codes.setDatabaseName(m_preferences.InstallPath + QStringLiteral("service.mdb"));
        m_codes.setRecordSource(QStringLiteral("Codes"));
        m_codes.Refresh();
        RecordSet &rows = m_codes.Recordset();
        if (rows.RecordCount() > 0)
            rows.MoveFirst();
    } catch (const RunError &e) {
        askAboutError(
            m_prompts, e,
            QStringLiteral(
                "An error occurred while opening the list of radio service codes. Do you want to know more about this error?"),
            searchErrorTitle());
        return false;
    }
    return true;
}

void ServiceSearch::selectRow(int row)
{
    if (!m_codes.hasRecordset())
        return;
    RecordSet &rows = m_codes.Recordset();
    // Rows outside the record set are ignored, so an out-of-range grid index leaves the current
    // record where it was.
    if (row >= 0 && row < rows.RecordCount())
        rows.setAbsolutePosition(row);
}

StationSearch::Query ServiceSearch::query() const
{
    const QString t = table();
    // For table T and code BM the record source is SELECT DISTINCTROW * From T WHERE
    // (([T]![Radio_Stat]='BM')); and the caption "Stations with Service Code = BM".
    return {QStringLiteral("SELECT DISTINCTROW * From ") + t + QStringLiteral(" WHERE (([") + t +
                QStringLiteral("]![Radio_Stat]=") + quoted(m_serviceCode) + QStringLiteral("));"),
            QStringLiteral("Stations with Service Code = ") + m_serviceCode};
}

bool ServiceSearch::search()
{
    if (!available())
        return false;
    // A negative position means there is no current record, hence no code to search for.
    if (!m_codes.hasRecordset() || m_codes.Recordset().AbsolutePosition() < 0) {
        m_prompts.show(QStringLiteral("Select a radio service first."));
        return false;
    }
    try {
        // "Code" is the list's second field.
        m_serviceCode = m_codes.Recordset().field(1).toString();
    } catch (const RunError &e) {
        askAboutSearchError(e);
        return false;
    }
    return StationSearch::search();
}
