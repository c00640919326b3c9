/*
 * Runs the program named by DIALOOM_CLI in a temporary home and collects its exit code, stdout and
 * stderr. The constructor points HOME and the XDG config and data variables into the temporary
 * directory. run hands an empty prepare step to runWith, which starts the process, polls it with
 * the Watch callback and kills it once its deadline passes.
 */
#include "cli/CliHome.h"

#include <QDeadlineTimer>
#include <QProcess>

QStringList CliResult::outLines() const
{
    // A trailing newline leaves one empty last piece: "a\nb\n" splits to a, b and "", and only
    // that last "" is dropped.
    QStringList lines = outText().split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

CliHome::CliHome() : environment(QProcessEnvironment::systemEnvironment())
{
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    // Removing it keeps any value from the test runner's own environment from reaching the
    // program.
    environment.remove(QStringLiteral("DIALOOM_CLI_EVENT_DELAY_MS"));
}

CliResult CliHome::run(const QStringList &arguments, const Watch &running) const
{
    return runWith(
        arguments, [](QProcess &) {}, running);
}

CliResult CliHome::runWith(const QStringList &arguments, const std::function<void(QProcess &)> &prepare,
                           const Watch &running) const
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    // Runs after the environment and working directory are set and before the start, so it can
    // override either.
    prepare(process);
    process.start(QStringLiteral(DIALOOM_CLI), arguments);
    CliResult result;
    // A failed start returns exitCode -1 with empty out and err.
    if (!process.waitForStarted(10000))
        return result;
    process.closeWriteChannel();
    const QDeadlineTimer deadline(120000);
    // Polls every 20 ms for up to 120 s, draining stderr each round so the callback sees it grow.
    while (!process.waitForFinished(20) && !deadline.hasExpired()) {
        result.err += process.readAllStandardError();
        if (running)
            running(process, result.err);
    }
    // Still running means the deadline passed; the killed run returns exitCode -1 with no stdout.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err += process.readAllStandardError();
    return result;
}
