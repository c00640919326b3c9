#include "programming/SearchRanges.h"

#include "app/Program.h"
#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/RecordSet.h"
#include "programming/SearchRange.h"
#include "programming/SequencePlayer.h"
#include "store/CommandLock.h"

#include <optional>

SearchRanges::SearchRanges(Program &program) : m_program(program) {}

bool SearchRanges::open()
{
    try {
        m_source.setDatabaseName(m_program.preferences().InstallPath + QStringLiteral("Search.mdb"));
        m_source.setRecordSource(QStringLiteral("Entries"));
        m_source.Refresh();
        return true;
    } catch (const RunError &e) {
        askAboutError(m_program.prompts(), e, operationErrorQuestion(), QStringLiteral("Limit Search Error"),
                      UserPrompts::Icon::Question);
        return false;
    }
}

void SearchRanges::tellDownloadError(const RunError &error)
{
    if (closeWindow)
        closeWindow();
    askAboutError(
        m_program.prompts(), error,
        QStringLiteral(
            "An error occurred while downloading search memories. There might have been an empty or non-numeric frequency in your table. Do you want to know more about this error?"),
        QStringLiteral("Set Search Memories Error"), UserPrompts::Icon::Question);
}

void SearchRanges::DownloadSelection()
{
    if (m_running)
        return;
    std::optional<RunError> error;
    m_running = true;
    {
        const CommandLock lock(m_program.window, m_program.prompts());
        try {
            // A key the port could not take has been told by the port.
            PlaySearchRange(m_program, searchRangeOf(m_source.Recordset()));
        } catch (const RunError &e) {
            error = e;
        }
    }
    m_running = false;
    if (error)
        tellDownloadError(*error);
}

void SearchRanges::DownloadAll()
{
    if (m_running)
        return;
    Program &p = m_program;
    std::optional<RunError> error;
    bool stopped = false;
    m_running = true;
    {
        const CommandLock lock(p.window, p.prompts());
        p.run().EscPressed = false;
        try {
            RecordSet &records = m_source.Recordset();
            if (records.RecordCount() > 0) {
                records.MoveFirst();
                while (!records.IsEOF()) {
                    // A key the port could not take will not be taken for the next range either.
                    if (!PlaySearchRange(p, searchRangeOf(records)) || p.run().endRequested()) {
                        stopped = true;
                        break;
                    }
                    records.MoveNext();
                    p.prompts().processEvents();
                    if (p.run().EscPressed) {
                        stopped = true;
                        p.prompts().beep();
                        break;
                    }
                }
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
    if (stopped)
        return;
    p.prompts().beep();
    UserPrompts::Message done;
    done.text = QStringLiteral("      Download Complete");
    done.title = QStringLiteral("Download Search Memories");
    done.icon = UserPrompts::Icon::Exclamation;
    p.prompts().messageBox(done);
}
