#pragma once

#include <QString>

class MainWindowModel;
class RunState;
class Stores;
class UserPrompts;

// "DataBase" > "Export to CSV": the records the database grid shows, in its
// order (the search or sort in force decides both), as a Dialoom CSV file
// with every field. The file is written whole or not at all: Esc or a
// failure leaves no file and an earlier file as it was.
class DatabaseCsvExport
{
public:
    // Records written between two looks at pending events (and Esc).
    static constexpr int EventStride = 128;

    DatabaseCsvExport(Stores &stores, MainWindowModel &window, UserPrompts &prompts, RunState &run);

    // Asks for the file, then exports. True when written.
    bool exportEntry();
    bool exportFile(const QString &path);

    static QString noDatabaseMessage();

private:
    Stores &m_stores;
    MainWindowModel &m_window;
    UserPrompts &m_prompts;
    RunState &m_run;
};
