/*
 * Opens the search-range table from the install directory and sends its ranges to the scanner
 * through a SequencePlayer, either the current record or every record in order. Both downloads set
 * m_running while they run and return at once if it is already set. Each holds a CommandLock in an
 * inner scope, so the lock is released before any error question or completion message appears. A
 * RunError thrown while keys go out is caught and kept, then told through tellDownloadError, which
 * first calls closeWindow if one is set. downloadAll times every range before sending any, so the
 * progress window can show elapsed and total time.
 */
#include "programming/SearchRanges.h"

#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/RunState.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "keypad/Devices.h"
#include "profile/Preferences.h"
#include "programming/DownloadProgress.h"
#include "programming/DownloadTimer.h"
#include "programming/SearchRange.h"
#include "programming/SequencePlayer.h"
#include "store/CommandLock.h"

#include <optional>

SearchRanges::SearchRanges(const ScannerProfile &profile, Devices &devices, RunState &run, Stores &stores,
                           MainWindowModel &window, const Preferences &preferences)
    : m_profile(profile), m_devices(devices), m_run(run), m_stores(stores), m_window(window),
      m_preferences(preferences)
{}

// Any RunError from setting the database, the record source or the refresh becomes the question
// and false, so the caller can give up opening the window.
bool SearchRanges::open()
{
    try {
        m_source.setDatabaseName(m_preferences.InstallPath + QStringLiteral("Search.mdb"));
        m_source.setRecordSource(QStringLiteral("Entries"));
        m_source.Refresh();
        return true;
    } catch (const RunError &e) {
        askAboutError(m_devices.prompts(), e, operationErrorQuestion(), QStringLiteral("Limit Search Error"),
                      UserPrompts::Icon::Question);
        return false;
    }
}

void SearchRanges::tellDownloadError(const RunError &error)
{
    // closeWindow is optional, and calling an empty std::function throws, so it is tested first.
    if (closeWindow)
        closeWindow();
    askAboutError(
        m_devices.prompts(), error,
        QStringLiteral(
            "An error occurred while downloading search memories. There might have been an empty or non-numeric frequency in your table. Do you want to know more about this error?"),
        QStringLiteral("Set Search Memories Error"), UserPrompts::Icon::Question);
}

void SearchRanges::downloadSelection()
{
    // A press that arrives while a download runs, for example through the events processed between
    // ranges, is ignored rather than started inside the running one.
    if (m_running)
        return;
    // Kept outside the lock scope, so the question is asked only after the CommandLock is
    // released.
    std::optional<RunError> error;
    m_running = true;
    {
        const CommandLock lock(m_window, m_devices.prompts());
        try {
            // A key the port could not take has been told by the port.
            SequencePlayer(m_profile, m_devices, m_run, m_stores, m_window)
                .playSearchRange(searchRangeOf(m_source.Recordset()));
        } catch (const RunError &e) {
            error = e;
        }
    }
    // Cleared before the error is told, so running() is already false while the question is open.
    m_running = false;
    if (error)
        tellDownloadError(*error);
}

void SearchRanges::downloadAll()
{
    if (m_running)
        return;
    UserPrompts &prompts = m_devices.prompts();
    std::optional<RunError> error;
    bool stopped = false;
    m_running = true;
    {
        const CommandLock lock(m_window, prompts);
        // Cleared so that an Esc from before this command does not stop the first range.
        m_run.EscPressed = false;
        SequencePlayer player(m_profile, m_devices, m_run, m_stores, m_window);
        try {
            RecordSet &records = m_source.Recordset();
            // An empty table skips timing, progress and playing, and goes straight to the
            // completion message.
            if (records.RecordCount() > 0) {
                // Timed first, each range as the player will store it.
                DownloadTimer timer(m_profile, m_devices, m_stores, m_window);
                QList<double> times;
                double total = 0;
                // The first pass only adds up estimates: times[i] belongs to the i-th record. For
                // example, ranges timed 2.0, 3.5 and 1.5 give a total of 7.0, and the second pass
                // shows elapsed 0, 2.0 and 5.5 as each range starts.
                for (records.MoveFirst(); !records.isEOF(); records.MoveNext())
                    total += times.emplace_back(timer.searchRange(searchRangeOf(records)));
                DownloadProgress::Run shown(progress, QStringLiteral("Set Search Ranges"), int(times.size()),
                                            total);
                double elapsed = 0;
                qsizetype index = 0;
                records.MoveFirst();
                while (!records.isEOF()) {
                    // The progress is updated with the time elapsed before this range, before its
                    // keys go out.
                    shown.channel(searchRangeOf(records).description.toString(), elapsed);
                    // QList::value gives 0 past the end, so an index beyond the timed records adds
                    // nothing.
                    elapsed += times.value(index++);
                    // A key the port could not take will not be taken for the next range either.
                    if (!player.playSearchRange(searchRangeOf(records)) || m_run.endRequested()) {
                        stopped = true;
                        break;
                    }
                    records.MoveNext();
                    // Events are processed only here, between ranges, which is where an Esc press
                    // can set EscPressed; a range already being stored is always finished.
                    prompts.processEvents();
                    if (m_run.EscPressed) {
                        stopped = true;
                        prompts.beep();
                        break;
                    }
                }
                // The cursor is moved back to the first record whether the loop ran to the end or
                // stopped.
                records.MoveFirst();
            }
        } catch (const RunError &e) {
            error = e;
        }
    }
    m_running = false;
    if (error) {
        tellDownloadError(*error);
        return;
    }
    // A stopped run ends without a message: a failed key has already been told, and Esc was
    // answered with a beep.
    if (stopped)
        return;
    prompts.beep();
    UserPrompts::Message done;
    done.text = QStringLiteral("      Download Complete");
    done.title = QStringLiteral("Download Search Memories");
    done.icon = UserPrompts::Icon::Exclamation;
    prompts.messageBox(done);
}
