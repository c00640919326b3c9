#pragma once

#include "db/DataSource.h"
#include "store/StationSearch.h"

// "Service Codes": the list of radio services (service.mdb, table Codes:
// Description, Code) and the stations whose Radio_Stat is the code of the
// selected row.
class ServiceSearch : public StationSearch
{
public:
    ServiceSearch(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                  UserPrompts &prompts);

    // Opens the list at its first row; an engine failure asks about it and
    // leaves the list empty.
    bool openCodes();
    // The list, for its grid; the current record is the selected row.
    DataSource &codes() { return m_codes; }
    void selectRow(int row);

    // The code searched for last.
    QString ServiceCode() const { return m_serviceCode; }

    Query query() const override;
    // Takes the selected row's code, then searches.
    bool search() override;

private:
    DataSource m_codes;
    QString m_serviceCode;
};
