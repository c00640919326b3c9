/*
 * Turns the chosen option and box texts of the frequency search into a record source and a caption
 * for StationSearch to run. Each condition compares val of the stored Frequency text with the box
 * value as written by numberOf. Before a filtered search, SearchIndex::frequency is called on the
 * table when available() holds.
 */
#include "store/FrequencySearch.h"

#include "base/NumberRules.h"
#include "store/SearchIndex.h"
#include "store/Stores.h"

#include <QLocale>

FrequencySearch::FrequencySearch(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                                 UserPrompts &prompts)
    : StationSearch(
          stores, window, preferences, prompts,
          QStringLiteral(
              "An error occurred while searching the frequency database. There might have been an empty or non-numeric frequency in your database or you might have entered an invalid search criteria. These must be corrected or deleted. Do you want to know more about this error?"))
{}

QString FrequencySearch::optionCaption(int option)
{
    switch (option) {
    case AllFrequencies: return QStringLiteral("All Frequencies");
    case Match: return QStringLiteral("Frequencies that Match");
    case Below: return QStringLiteral("Frequencies Below");
    case Above: return QStringLiteral("Frequencies Above");
    case Between: return QStringLiteral("Frequencies Between");
    // Indices outside 0 to 4 get an empty caption.
    default: return {};
    }
}

void FrequencySearch::chooseOption(int option)
{
    // An out-of-range option is ignored, leaving the option and every box as they were.
    if (option < AllFrequencies || option > Between)
        return;
    m_option = option;
    // Option 0 (all frequencies) leaves boxes 1 to 4 disabled; Below (2) enables only box 2. Box 5
    // is never changed here.
    for (int box = 1; box <= 4; ++box)
        m_enabled[size_t(box - 1)] = false;
    if (option > 0)
        m_enabled[size_t(option - 1)] = true;
}

QString FrequencySearch::numberOf(const QString &text)
{
    // The shortest text that reads back as the same number.
    return QString::number(val(text), 'g', QLocale::FloatingPointShortest);
}

bool FrequencySearch::search()
{
    // All Frequencies reads the whole table with no condition, so the index is not consulted for
    // it.
    if (m_option != AllFrequencies && available())
        SearchIndex::frequency(m_stores.frequencySource, table(), m_window, m_prompts);
    return StationSearch::search();
}

StationSearch::Query FrequencySearch::query() const
{
    const QString t = table();
    const QString select = QStringLiteral("SELECT DISTINCTROW * From ") + t + QStringLiteral(" WHERE ");
    const QString frequency = QStringLiteral("val([") + t + QStringLiteral("]![Frequency])");
    const auto compare = [&](const char *op, int box, const char *words) {
        // For Below on table "Freq", where numberOf gives "150": SELECT DISTINCTROW * From Freq
        // WHERE val([Freq]![Frequency]) < 150;
        return Query{select + frequency + QLatin1String(op) + numberOf(boxText(box)) + u';',
                     QStringLiteral("Stations with frequency ") + QLatin1String(words) + boxText(box)};
    };
    switch (m_option) {
    case Match: return compare(" = ", 1, "= ");
    case Below: return compare(" < ", 2, "< ");
    case Above: return compare(" > ", 3, "> ");
    // Box 4 is the lower bound and box 5 the upper bound, both inclusive.
    case Between:
        return {select + u'(' + frequency + QStringLiteral(" >= ") + numberOf(boxText(4)) +
                    QStringLiteral(") and (") + frequency + QStringLiteral(" <= ") + numberOf(boxText(5)) +
                    QStringLiteral(");"),
                QStringLiteral("Stations with frequency between ") + boxText(4) + QStringLiteral(" and ") +
                    boxText(5)};
    // AllFrequencies gives the bare table name as the record source and an empty caption.
    default: return {t, QString()};
    }
}

QString FrequencySearch::noMatchText() const
{
    return m_option == Between ? QStringLiteral("No Matching Records Where Found")
                               : StationSearch::noMatchText();
}
