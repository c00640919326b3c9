#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class CliSession;
class QCommandLineParser;

// The searches of the "DataBase" > "Search" dialogs as options: by frequency,
// by a text field, by radio service, near a location. The search, its record
// source and its refusals are the dialogs' own.
class SearchOptions
{
public:
    enum class Kind { None, Frequency, Name, Service, Near };

    static QList<QCommandLineOption> options();

    // Reads the options; throws UsageError when they contradict each other.
    void read(const QCommandLineParser &parser);
    // Runs the search on the open frequency database; with none, the whole
    // table stays. False after the refusal was told.
    bool apply(CliSession &session) const;
    // How many stations the search found, as the dialog counts them.
    QString countText() const { return m_countText; }

    // What was read: the texts go to the dialog's boxes as typed.
    Kind kind() const { return m_kind; }
    QString low() const { return m_low; }
    QString high() const { return m_high; } // empty: one frequency
    QString field() const { return m_field; }
    QString text() const { return m_text; } // --name or --service
    QString latitude() const { return m_latitude; }
    QString longitude() const { return m_longitude; }
    QString radius() const { return m_radius; }
    bool miles() const { return m_miles; }

    bool operator==(const SearchOptions &) const = default;

private:
    Kind m_kind = Kind::None;
    QString m_low, m_high;
    QString m_field;
    QString m_text;
    QString m_latitude, m_longitude, m_radius;
    bool m_miles = false;
    mutable QString m_countText;
};
