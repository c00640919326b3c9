#pragma once

#include <QString>
#include <functional>

class MainWindowModel;
struct Preferences;
class RunError;
class Stores;
class UserPrompts;

// What the three search dialogs share. A search replaces the frequency data
// source's record source with a SELECT over the whole current table (never
// over the previous result), titles the database grid after it and counts the
// rows found; "Cancel" goes back to the whole table. The dialogs only bind
// their controls to this.
class StationSearch
{
public:
    StationSearch(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                  UserPrompts &prompts, QString errorText);
    virtual ~StationSearch();
    StationSearch(const StationSearch &) = delete;
    StationSearch &operator=(const StationSearch &) = delete;

    // What a search sets: the record source and the grid caption. An empty
    // caption shows the whole table under the database caption.
    struct Query
    {
        QString recordSource;
        QString caption;
    };
    virtual Query query() const = 0;

    // "Search": true when the record source ran; an engine failure asks the
    // dialog's "Search Error" question and leaves the grid as it was.
    virtual bool search();
    // "Cancel": the whole table again. True when the dialog may close.
    virtual bool cancel();
    // "Transfer": copies the found stations into the channel map.
    void transfer();

    // The count label after the last search.
    QString countText() const { return m_countText; }
    // No search, cancel or transfer may start while a long command holds the
    // window: a transfer walk reads the very record set a search replaces.
    bool available() const;
    // "Transfer" is not offered while the database is being edited.
    bool transferEnabled() const;

    // Runs the transfer; the dialog binds it to the transfer options.
    std::function<void()> transferRecords;

    // A text as a quoted literal of a record source: a quote inside is
    // doubled, so nothing typed can end the literal or change the query.
    static QString quoted(const QString &text);

protected:
    // The current table's name: every search starts from it.
    QString table() const;
    // The count text of an empty result.
    virtual QString noMatchText() const;
    // The dialog's "Search Error" question.
    void askAboutSearchError(const RunError &error);
    // Its title, also that of the service list's question.
    static QString searchErrorTitle();

    Stores &m_stores;
    MainWindowModel &m_window;
    const Preferences &m_preferences;
    UserPrompts &m_prompts;

private:
    QString m_errorText;
    QString m_countText;
};
