#pragma once

#include "cli/CommandLine.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

// One command of dialoom-cli: its name, what it does, its options and
// arguments, and what it runs. Reading the command line and running are two
// steps: parse() checks it and makes the request, touching nothing, and run()
// does the work of a request.
class Command
{
public:
    // The exit status: 1 is a failure the user can fix, told on one line of stderr.
    enum Status { Success = 0, Failure = 1, WrongUsage = 2 };

    Command(QString name, QString description);
    virtual ~Command();
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString helpText() const;

    // Reads `arguments` (the command's name first): the help, the wrong
    // usage, or the request with relative file names taken from `workingDirectory`.
    CommandLine parse(const QStringList &arguments, const QString &workingDirectory) const;
    // Does the work of a request parse() made; the exit status.
    virtual int run(const CliRequest &request) const = 0;

protected:
    void addOption(const QCommandLineOption &option) { m_options << option; }
    void addArgument(const QString &name, const QString &description, const QString &syntax = QString());

    // Reads the parsed options and arguments into `request`; throws UsageError.
    virtual void read(const QCommandLineParser &parser, CliRequest &request) const = 0;

    // The positional arguments, exactly `count` of them.
    QStringList arguments(const QCommandLineParser &parser, int count) const;
    // A whole number >= 1 given to `option`; none when it was not given.
    static std::optional<int> positiveNumber(const QCommandLineParser &parser, const QString &option);
    // At most one of `options` was given.
    static void oneOf(const QCommandLineParser &parser, const QStringList &options);
    // The reason of a failure on one line of stderr; returns Failure.
    static int fail(const QString &text);

private:
    struct Argument
    {
        QString name, description, syntax;
    };
    void setUp(QCommandLineParser &parser) const;

    QString m_name;
    QString m_description;
    QList<QCommandLineOption> m_options;
    QList<Argument> m_arguments;
};
