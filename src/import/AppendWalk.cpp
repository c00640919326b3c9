#include "import/AppendWalk.h"

#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "import/WriteBatch.h"
#include "store/CommandLock.h"
#include "store/Stores.h"

AppendWalk::AppendWalk(Stores &stores, MainWindowModel &window, UserPrompts &prompts, RunState &run)
    : m_stores(stores), m_window(window), m_prompts(prompts), m_run(run)
{}

AppendWalk::Outcome AppendWalk::run(const Source &source)
{
    Outcome outcome = Outcome::Failed;
    m_added = 0;
    m_failure.reset();
    const auto look = [&] {
        source.status(m_added);
        m_prompts.processEvents();
    };
    try {
        // The walk lets events run: nothing else may start meanwhile.
        const CommandLock lock(m_window, m_prompts);
        m_prompts.processEvents();
        m_run.EscPressed = false;

        RecordSet &destination = m_stores.frequencySource.Recordset();
        // One transaction for the walk: a commit waits for the disk, which
        // would hold up the window.
        WriteBatch batch(m_stores.frequencySource);
        try {
            for (;;) {
                const Step step = source.next();
                if (step != Step::Record) {
                    outcome = step == Step::End ? Outcome::Complete : Outcome::Unreadable;
                    break;
                }
                if (destination.RecordCount() > 0)
                    destination.MoveLast();
                destination.AddNew();
                try {
                    source.fill(destination);
                    destination.Update();
                } catch (const RunError &) {
                    destination.cancelUpdate();
                    throw;
                }
                ++m_added;
                if (source.added)
                    source.added(destination);
                if (m_added % EventStride == 0)
                    look();
                if (m_run.EscPressed) {
                    outcome = Outcome::Escaped;
                    break;
                }
            }
            if (outcome == Outcome::Unreadable) {
                batch.rollback();
                m_stores.frequencySource.Refresh();
            } else {
                look();
                if (destination.RecordCount() > 0)
                    destination.MoveFirst();
                // Esc has taken effect; what was added is then made durable.
                if (outcome == Outcome::Escaped)
                    m_prompts.beep();
                try {
                    batch.commit();
                } catch (const RunError &) {
                    m_added = 0; // the batch is one transaction: none of it reached the file
                    throw;
                }
            }
        } catch (const RunError &e) {
            m_failure = e;
            outcome = Outcome::Failed;
            // What was added before the failure is kept, when the disk takes it;
            // a batch the engine undid or the disk refused keeps nothing.
            try {
                batch.commit();
            } catch (const RunError &) {
                m_added = 0;
            }
        }
        // The grid shows the added rows.
        Q_EMIT m_stores.frequencyDatabaseChanged();
    } catch (const RunError &e) {
        m_failure = e;
        outcome = Outcome::Failed;
    }
    return outcome;
}
