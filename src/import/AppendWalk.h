#pragma once

#include "base/RunError.h"

#include <functional>
#include <optional>

class MainWindowModel;
class RecordSet;
class RunState;
class Stores;
class UserPrompts;

// The walk the station imports share: records are appended one by one to the
// current table of the open frequency database under the command lock, in
// one transaction, with a look at pending events (and Esc) every
// EventStride records. What was added is committed however the walk ends,
// except when the source turns out to be unreadable part-way: then nothing of
// it is kept, so that a corrected file can be imported again without
// doubling its first stations.
class AppendWalk
{
public:
    // Records written between two looks at pending events (and Esc).
    static constexpr int EventStride = 128;

    enum class Outcome { Complete, Escaped, Unreadable, Failed };
    enum class Step { Record, End, Unreadable };

    struct Source
    {
        // Readies the next record to add.
        std::function<Step()> next;
        // Writes it into the new record of the destination.
        std::function<void(RecordSet &)> fill;
        // After each stored record (optional).
        std::function<void(RecordSet &)> added;
        // Before each look at events, with the records added so far.
        std::function<void(int)> status;
    };

    AppendWalk(Stores &stores, MainWindowModel &window, UserPrompts &prompts, RunState &run);

    Outcome run(const Source &source);

    // Records added (and kept unless the outcome is Unreadable).
    int added() const { return m_added; }
    // The store's refusal that ended a Failed walk.
    const std::optional<RunError> &failure() const { return m_failure; }

private:
    Stores &m_stores;
    MainWindowModel &m_window;
    UserPrompts &m_prompts;
    RunState &m_run;
    int m_added = 0;
    std::optional<RunError> m_failure;
};
