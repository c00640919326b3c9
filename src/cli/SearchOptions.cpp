/*
 * Turns the search options of the command line into one of four searches and runs it through the
 * dialogs' own search classes. read checks the options against each other before taking their
 * values, and keeps the values as the texts that would be typed into the boxes. apply builds the
 * matching dialog, fills its boxes and runs it. It then keeps the dialog's count and moves the
 * found record set to its first row, so the commands that follow start from the first station.
 */
#include "cli/SearchOptions.h"

#include "cli/CliSession.h"
#include "cli/UsageError.h"
#include "db/RecordSet.h"
#include "store/FrequencySearch.h"
#include "store/NameSearch.h"
#include "store/NearSearch.h"
#include "store/ServiceSearch.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {
// The four options that each choose a search; at most one may be given.
const QStringList kinds{QStringLiteral("frequency"), QStringLiteral("name"), QStringLiteral("service"),
                        QStringLiteral("near")};
// The fields --field accepts, in the spelling the search is given.
const QStringList textFields{QStringLiteral("DBA_Name"), QStringLiteral("State"), QStringLiteral("City"),
                             QStringLiteral("County")};
} // namespace

QList<QCommandLineOption> SearchOptions::options()
{
    return {
        QCommandLineOption(
            QStringLiteral("frequency"),
            QStringLiteral("Stations on this frequency, or between two (MHz): 162.55 or 150-160."),
            QStringLiteral("MHZ")),
        QCommandLineOption(
            QStringLiteral("name"),
            QStringLiteral(
                "Stations whose field (see --field) contains this text; * and ? match any text and any letter."),
            QStringLiteral("TEXT")),
        QCommandLineOption(
            QStringLiteral("field"),
            QStringLiteral("The field --name searches: DBA_Name (the default), State, City or County."),
            QStringLiteral("FIELD")),
        QCommandLineOption(QStringLiteral("service"), QStringLiteral("Stations of this radio service code."),
                           QStringLiteral("CODE")),
        QCommandLineOption(QStringLiteral("near"), QStringLiteral("Stations near this place, nearest first."),
                           QStringLiteral("LAT,LON")),
        QCommandLineOption(QStringLiteral("radius"),
                           QStringLiteral("How far from --near: 25km or 15mi (km without a unit)."),
                           QStringLiteral("DISTANCE")),
    };
}

// All conflicts are checked before any value is read, so a bad combination is refused whatever its
// values are.
void SearchOptions::read(const QCommandLineParser &parser)
{
    QStringList given;
    for (const QString &kind : kinds)
        if (parser.isSet(kind))
            given << QStringLiteral("--") + kind;
    // For example, --frequency with --name gives "Give one search, not --frequency and --name."
    if (given.size() > 1)
        throw UsageError(QStringLiteral("Give one search, not %1.").arg(given.join(QStringLiteral(" and "))));
    if (parser.isSet(QStringLiteral("field")) && !parser.isSet(QStringLiteral("name")))
        throw UsageError(QStringLiteral("--field goes with --name."));
    // Comparing the two flags requires both or neither.
    if (parser.isSet(QStringLiteral("radius")) != parser.isSet(QStringLiteral("near")))
        throw UsageError(QStringLiteral("--near and --radius go together."));

    if (parser.isSet(QStringLiteral("frequency"))) {
        m_kind = Kind::Frequency;
        // "150-160" gives low "150" and high "160", and "162.55" gives only a low. "150-" and
        // "1-2-3" are refused.
        const QStringList bounds = parser.value(QStringLiteral("frequency")).split(u'-');
        if (bounds.size() > 2 || bounds.first().trimmed().isEmpty() ||
            (bounds.size() == 2 && bounds.last().trimmed().isEmpty()))
            throw UsageError(QStringLiteral("--frequency takes a frequency or a range such as 150-160."));
        m_low = bounds.first().trimmed();
        m_high = bounds.size() == 2 ? bounds.last().trimmed() : QString();
    } else if (parser.isSet(QStringLiteral("name"))) {
        m_kind = Kind::Name;
        m_text = parser.value(QStringLiteral("name"));
        m_field = QStringLiteral("DBA_Name");
        // The name is matched without regard to case but stored in the table's spelling: "city"
        // becomes "City".
        if (parser.isSet(QStringLiteral("field"))) {
            const QString wanted = parser.value(QStringLiteral("field"));
            m_field.clear();
            for (const QString &field : textFields)
                if (field.compare(wanted, Qt::CaseInsensitive) == 0)
                    m_field = field;
            if (m_field.isEmpty())
                throw UsageError(
                    QStringLiteral("--field is one of %1.").arg(textFields.join(QStringLiteral(", "))));
        }
    } else if (parser.isSet(QStringLiteral("service"))) {
        m_kind = Kind::Service;
        m_text = parser.value(QStringLiteral("service")).trimmed();
    } else if (parser.isSet(QStringLiteral("near"))) {
        m_kind = Kind::Near;
        // Exactly one comma is required: "40.7,-74.0" gives two texts, which are only trimmed
        // here.
        const QStringList place = parser.value(QStringLiteral("near")).split(u',');
        if (place.size() != 2)
            throw UsageError(QStringLiteral("--near takes a latitude and a longitude: 40.7,-74.0."));
        m_latitude = place.first().trimmed();
        m_longitude = place.last().trimmed();
        // The lazy first group takes the non-letter text before an optional unit: "25km" gives
        // "25", and "15 miles" gives "15" with "miles".
        static const QRegularExpression distance(QStringLiteral("^\\s*([^a-zA-Z]*?)\\s*(km|mi|miles)?\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const auto match = distance.match(parser.value(QStringLiteral("radius")));
        if (!match.hasMatch())
            throw UsageError(QStringLiteral("--radius takes a distance such as 25km or 15mi."));
        m_radius = match.captured(1);
        // Only a unit starting with m means miles, so "mi" and "miles" set it, while "km" or no
        // unit leaves kilometres.
        m_miles = match.captured(2).startsWith(u'm', Qt::CaseInsensitive);
    }
}

bool SearchOptions::apply(CliSession &session) const
{
    Program &p = session.program();
    // Shared tail of each search: a refused search returns false, and a successful one keeps its
    // count text, which is mutable because apply is const.
    auto finish = [this, &p](StationSearch &search) {
        if (!search.search())
            return false;
        m_countText = search.countText();
        // The walks and the listing start from the first station found.
        RecordSet &found = p.stores().frequencySource.Recordset();
        // MoveFirst is skipped on an empty result, which leaves nothing to move to.
        if (found.RecordCount() > 0)
            found.MoveFirst();
        return true;
    };
    switch (m_kind) {
    // With no search given, the whole table stays as it was opened.
    case Kind::None: return true;
    case Kind::Frequency: {
        FrequencySearch search(p.stores(), p.window, p.preferences(), p.prompts());
        // One frequency goes into box 1 with Match, and a range goes into boxes 4 and 5 with
        // Between.
        if (m_high.isEmpty()) {
            search.chooseOption(FrequencySearch::Match);
            search.setBoxText(1, m_low);
        } else {
            search.chooseOption(FrequencySearch::Between);
            search.setBoxText(4, m_low);
            search.setBoxText(5, m_high);
        }
        return finish(search);
    }
    case Kind::Name: {
        // The field is set on the stores before the dialog is built, and loadField is then called
        // on it.
        p.stores().SearchField = m_field;
        NameSearch search(p.stores(), p.window, p.preferences(), p.prompts());
        search.loadField();
        search.chooseOption(NameSearch::Contains);
        search.setSearchString(m_text);
        return finish(search);
    }
    case Kind::Service: {
        ServiceSearch search(p.stores(), p.window, p.preferences(), p.prompts());
        if (!search.openCodes())
            return false;
        RecordSet &codes = search.codes().Recordset();
        const int code = codes.fieldOrdinal(QStringLiteral("Code"));
        // Codes are compared trimmed and without regard to case, and the first matching row is
        // selected. When no row matches, the prompts say so and apply returns false.
        for (int row = 0; row < codes.RecordCount(); ++row) {
            if (codes.valueAt(row, code).toString().trimmed().compare(m_text, Qt::CaseInsensitive) == 0) {
                search.selectRow(row);
                return finish(search);
            }
        }
        p.prompts().show(QStringLiteral("There is no radio service with the code \"%1\".").arg(m_text));
        return false;
    }
    case Kind::Near: {
        NearSearch search(p.stores(), p.window, p.preferences(), p.options(), p.prompts());
        search.setLatitudeText(m_latitude);
        search.setLongitudeText(m_longitude);
        search.setRadiusText(m_radius);
        search.setUnit(m_miles ? NearSearch::Unit::Miles : NearSearch::Unit::Km);
        return finish(search);
    }
    }
    return false;
}
