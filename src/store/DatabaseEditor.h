#pragma once

#include <QString>

class MainWindowModel;
struct Preferences;
class RunError;
class Stores;
class UserPrompts;

// Edit mode of the frequency database: what the record controls of the main
// window do to the current station record. The window only shows the state
// read back from here and forwards clicks and keys; it follows the stores' signals.
class DatabaseEditor
{
public:
    DatabaseEditor(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                   UserPrompts &prompts);

    // "Done": leaves edit mode.
    void Done();
    // "Delete": deletes the current record, or clears it when it is the only
    // record of the table.
    void Delete();
    // Enter in the database grid: appends an empty record, saves it and makes it current.
    void appendRecord();
    // Mode option k (1 AM, 2 FM, 3 WFM).
    void SetMode(int k);
    void setDelay(bool on);
    void setLockout(bool on);

    // The database grid's current row changed to position.
    void rowChanged(int position);
    enum class Move { First, Previous, Next, Last };
    // A navigator button.
    void navigate(Move move);

    // State of the controls, read from the current record.
    int currentPosition() const;
    QString navigatorCaption() const;
    int currentMode() const; // 0 when there is no record
    bool currentDelay() const;
    bool currentLockout() const;

private:
    bool hasCurrentRecord() const;
    // The shown record is the last one of its table, not only of a search result.
    bool isOnlyRecordOfTable();
    bool readFlag(int ordinal) const;
    void writeField(int ordinal, const QVariant &value);
    void askInitializationError(const RunError &error, const QString &text);

    Stores &m_stores;
    MainWindowModel &m_window;
    const Preferences &m_preferences;
    UserPrompts &m_prompts;
};
