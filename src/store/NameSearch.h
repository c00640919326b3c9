#pragma once

#include "store/StationSearch.h"

// "SEARCH" over one text field (SearchField: "DBA_Name", "State", "City" or
// "County"): matches exactly, contains, starts with, or the whole table. The
// typed text goes into the record source as a quoted literal; the engine's
// Like wildcards ("*", "?") keep their meaning, "%" and "_" are plain.
class NameSearch : public StationSearch
{
public:
    enum Option { Exactly, Contains, StartsWith, All };
    static constexpr int optionCount = 4;

    NameSearch(Stores &stores, MainWindowModel &window, const Preferences &preferences, UserPrompts &prompts);

    // Takes the field from SearchField, as the menu set it before showing the dialog.
    void loadField();
    QString field() const { return m_field; }
    QString frameCaption() const;
    QString optionCaption(int option) const;

    int option() const { return m_option; }
    void chooseOption(int option);
    QString searchString() const { return m_text; }
    void setSearchString(const QString &text) { m_text = text; }

    Query query() const override;
    // "Matches exactly" and "starts with" index their field first when it has no index.
    bool search() override;

private:
    QString m_field;
    int m_option = Exactly;
    QString m_text;
};
