#pragma once

#include <QString>
#include <array>
#include <functional>

class Devices;
class MainWindowModel;
class RecordSet;
class RunState;
class Stores;
struct Preferences;
struct ScannerProfile;

// The details dialog ("Additional Station Information") without its widgets:
// one record in full, and what its buttons and boxes do. The channel view
// works on the channel map's current record and may change it; the station
// view shows the frequency database's current record and only previews it.
// A preview plays through the scanner's keys.
class ChannelDetails
{
public:
    enum class View { Channel, Station };
    static constexpr int labelRows = 16; // rows 10 to 15 exist but stay hidden
    static constexpr int shownRows = 10;

    ChannelDetails(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                   MainWindowModel &window, const Preferences &preferences, View view);

    // Fills the rows (and, in the channel view, the boxes) from the current
    // record, then runs `show` to put them on the widgets; false when there is
    // none. Box changes while it runs are the filling's, not the user's:
    // loading() is true and they are ignored.
    bool load(const std::function<void()> &show = {});
    bool loading() const { return m_loading; }

    View view() const { return m_view; }
    // The channel view of a user map; the reserved default map is only shown.
    bool editable() const { return m_view == View::Channel && m_mapEditable; }
    QString name(int row) const { return m_names[size_t(row)]; }
    // "Not Available" for a field without value.
    QString value(int row) const { return m_values[size_t(row)]; }
    bool doneEnabled() const { return m_doneEnabled; }
    bool clearEnabled() const { return m_clearEnabled && editable(); }

    // The boxes and mode buttons as the user set them.
    bool priority = false;
    bool lockout = false;
    bool delay = false;
    int mode = 0; // 1 AM, 2 NFM, 3 WFM, anything else none

    // While a command holds the lock (a preview's keys are going out) every
    // button and box does nothing. Each returns true when the dialog closes.
    bool Done();
    bool Skip();
    // The "Priority" box changed: ticking it makes this the map's one priority channel.
    void PriorityClicked(bool ticked);
    void Clear();
    // Plays the shown frequency into the scanner's last channel.
    void Preview();

private:
    bool readRecord();
    bool locked() const;
    RecordSet &channel();
    void tellError(int number);

    const ScannerProfile &m_profile;
    Devices &m_devices;
    RunState &m_run;
    Stores &m_stores;
    MainWindowModel &m_window;
    const Preferences &m_preferences;
    View m_view;
    std::array<QString, labelRows> m_names;
    std::array<QString, labelRows> m_values;
    bool m_mapEditable = false;
    bool m_doneEnabled = true;
    bool m_clearEnabled = true;
    bool m_loading = false;
};
