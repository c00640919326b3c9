/*
 * Builds the station search over one text field: the field is read from SearchField, captions for
 * the dialog's frame and options are made from it, and the chosen option and typed text become a
 * record source plus a caption for the result. search() may first index the field, then hands over
 * to the base class's search(). The field, option and text are held here and only read when a
 * caption or query is asked for, so they can be set in any order before searching.
 */
#include "store/NameSearch.h"

#include "store/SearchIndex.h"
#include "store/Stores.h"

NameSearch::NameSearch(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                       UserPrompts &prompts)
    : StationSearch(
          stores, window, preferences, prompts,
          QStringLiteral(
              "An error occurred while searching the frequency database. There might be an invalid DBA_Name entry in one or more records in this database. Do you want to know more about this error?"))
{
    // The field is read once here. If SearchField changes before this object is used again,
    // loadField() must run again, or the captions and queries keep naming the old field.
    loadField();
}

void NameSearch::loadField()
{
    m_field = m_stores.SearchField;
}

QString NameSearch::frameCaption() const
{
    return QStringLiteral("Search By ") + m_field;
}

QString NameSearch::optionCaption(int option) const
{
    switch (option) {
    case Exactly: return m_field + QStringLiteral(" matches exactly");
    case Contains: return m_field + QStringLiteral(" contains");
    case StartsWith: return m_field + QStringLiteral(" starts with");
    case All: return QStringLiteral("All");
    default: return {};
    }
}

void NameSearch::chooseOption(int option)
{
    // An out-of-range value is ignored, so m_option always stays one of the four options;
    // chooseOption(4) keeps the previous choice.
    if (option >= Exactly && option <= All)
        m_option = option;
}

bool NameSearch::search()
{
    // Only the exact and prefix options index the field, and only while the frequency database is
    // available. Contains and All run without indexing.
    if ((m_option == Exactly || m_option == StartsWith) && available())
        SearchIndex::text(m_stores.frequencySource, table(), m_field, m_window, m_prompts);
    return StationSearch::search();
}

StationSearch::Query NameSearch::query() const
{
    const QString t = table();
    // The qualified field reference: with table Stations and field City it reads
    // [Stations]![City].
    const QString f = QStringLiteral("[") + t + QStringLiteral("]![") + m_field + u']';
    const QString where = QStringLiteral(" WHERE ((") + f;
    switch (m_option) {
    case Exactly:
        return {QStringLiteral("SELECT DISTINCTROW * From ") + t + where + QStringLiteral(" = ") +
                    quoted(m_text) + QStringLiteral("));"),
                QStringLiteral("Stations with ") + m_field + QStringLiteral(" = ") + m_text};
    case Contains:
        // The text is wrapped in '*' on both sides, so typing Fire gives Like '*Fire*'. StartsWith
        // below appends the '*' only at the end.
        return {QStringLiteral("SELECT DISTINCTROW * From ") + t + where + QStringLiteral(" Like ") +
                    quoted(u'*' + m_text + u'*') + QStringLiteral("));"),
                QStringLiteral("Stations with ") + m_field + QStringLiteral(" containing ") + m_text};
    case StartsWith:
        return {QStringLiteral("Select * From ") + t + where + QStringLiteral(" Like ") +
                    quoted(m_text + u'*') + QStringLiteral("));"),
                QStringLiteral("Stations with ") + m_field + QStringLiteral(" beginning with ") + m_text};
    // All, or any other option value, uses the bare table name as the record source and gives an
    // empty caption.
    default: return {t, QString()};
    }
}
