// dialoom-cli's command lines through the registry's parse-only entry. The
// input is the arguments after the program's name, each ended by a NUL byte
// (bytes after the last NUL are one more argument), read as UTF-8: a shell can
// pass any byte but NUL in an argument, newlines too. Reading a command line
// must touch nothing (the working directory and HOME are an empty directory
// of the program's own, and Qt may not warn), end in exactly one of a help
// text, a wrong usage told on one line, or a request that holds together, and
// read the same the second time.
#include "FuzzFiles.h"
#include "cli/Command.h"
#include "cli/CommandRegistry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Splits the input at each NUL, after the program's name. For example, "a\0b" gives [dialoom-cli,
// a, b]. A trailing NUL adds nothing, but "\0" alone gives one empty argument, and "a\0\0b" gives
// a, "", b. Empty input gives only the name.
QStringList argumentsOf(const QByteArray &bytes)
{
    QStringList arguments{QStringLiteral("dialoom-cli")};
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\0', from);
        if (end < 0)
            end = bytes.size();
        // fromUtf8 turns invalid byte sequences into replacement characters, so every byte string
        // still yields arguments.
        arguments << QString::fromUtf8(bytes.mid(from, end - from));
        from = end + 1;
    }
    return arguments;
}

// Prints the arguments in brackets so that empty arguments and spaces stay visible, then aborts so
// the fuzzer records the input.
[[noreturn]] void fault(const char *what, const QStringList &arguments, const QString &detail = QString())
{
    std::fprintf(stderr, "%s: [%s] %s\n", what, qPrintable(arguments.join(QStringLiteral("] ["))),
                 qPrintable(detail));
    std::abort();
}

void require(bool holds, const char *what, const QStringList &arguments, const QString &detail = QString())
{
    if (!holds)
        fault(what, arguments, detail);
}

// A line of the terminal: no character that ends it or moves the cursor.
bool oneLine(const QString &text)
{
    // Other_Control covers newline, carriage return, tab and escape; the two separator categories
    // are U+2028 and U+2029.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return false;
    return true;
}

void checkSearch(const SearchOptions &s, const QStringList &arguments)
{
    using Kind = SearchOptions::Kind;
    // miles counts as a search text, so a miles flag without any search kind also fails.
    const bool texts = !s.low().isEmpty() || !s.high().isEmpty() || !s.field().isEmpty() ||
                       !s.text().isEmpty() || !s.latitude().isEmpty() || !s.longitude().isEmpty() ||
                       !s.radius().isEmpty() || s.miles();
    switch (s.kind()) {
    case Kind::None: require(!texts, "no search but search texts", arguments); break;
    case Kind::Frequency:
        // The high bound may be empty, but neither bound may hold a '-' or surrounding whitespace.
        require(!s.low().isEmpty() && !s.low().contains(u'-') && !s.high().contains(u'-') &&
                    s.low() == s.low().trimmed() && s.high() == s.high().trimmed(),
                "frequency bounds", arguments, s.low() + u'|' + s.high());
        break;
    case Kind::Name:
        require(QStringList{"DBA_Name", "State", "City", "County"}.contains(s.field()), "name field",
                arguments, s.field());
        break;
    case Kind::Service: require(s.text() == s.text().trimmed(), "service code", arguments, s.text()); break;
    case Kind::Near: {
        require(!s.latitude().contains(u',') && !s.longitude().contains(u','), "near place", arguments);
        bool letter = false;
        // Only ASCII letters count, so "5km" fails while digits or non-ASCII characters pass.
        for (const QChar c : s.radius())
            letter = letter || (c.unicode() < 128 && c.isLetter());
        require(!letter, "radius with its unit left in", arguments, s.radius());
        break;
    }
    }
}

void checkRequest(const CommandLine &line, const CommandRegistry &registry, const QString &directory,
                  const QStringList &arguments)
{
    const CliRequest &r = line.request;
    // The command found must be the same object the registry returns for the request's command
    // name.
    require(line.command && registry.find(r.command) == line.command && line.text.isEmpty() &&
                line.hint.isEmpty() && r.workingDirectory == directory,
            "request of another command", arguments, r.command);
    for (const QString &path : {r.file, r.database, r.output})
        require(path.isEmpty() || QDir::isAbsolutePath(path), "relative path", arguments, path);
    // value_or(0) only matters for printing; a failure here needs a value, so 0 is never what gets
    // printed.
    for (const std::optional<int> &n : {r.bank, r.channel, r.count})
        require(!n || *n >= 1, "number below 1", arguments, QString::number(n.value_or(0)));
    checkSearch(r.search, arguments);

    const QString &c = r.command;
    const bool searches = c == QLatin1String("search") || c == QLatin1String("fill");
    require(searches || r.search == SearchOptions(), "search for a command without one", arguments);
    require(!r.count || c == QLatin1String("fill"), "--count outside fill", arguments);
    // Every command except create and check-profile needs a file.
    if (c != QLatin1String("create") && c != QLatin1String("check-profile"))
        require(!r.file.isEmpty(), "no file", arguments);
    if (c == QLatin1String("import")) {
        require(!r.database.isEmpty(), "import without a database", arguments);
        require(QStringList{"probe", "percon", "frs", "scannerbase", "grove", "csv"}.contains(r.format),
                "import format", arguments, r.format);
    } else if (c == QLatin1String("export")) {
        // toLower lets "OUT.MAP" pass as ".map".
        const QString suffix = r.file.right(4).toLower();
        require(suffix == QLatin1String(".map") || suffix == QLatin1String(".mdb"), "export of another file",
                arguments, r.file);
        // map must be set exactly for a .map file, and a bank is allowed only with a map; for
        // example, "out.mdb" with a bank fails.
        require(r.map == (suffix == QLatin1String(".map")) && (!r.bank || r.map), "export of a map",
                arguments);
    } else if (c == QLatin1String("fill")) {
        require(r.bank && !r.database.isEmpty() && !(r.count && r.fillBanks), "fill", arguments);
    } else if (c == QLatin1String("download")) {
        using D = CliRequest::Download;
        // A channel number is given exactly for a channel download, and a bank number exactly for
        // a bank download.
        require((r.download == D::Channel) == r.channel.has_value() &&
                    (r.download == D::Bank) == r.bank.has_value(),
                "download kind and number", arguments);
        require(!r.dryRun || r.port.isEmpty(), "dry run through a port", arguments);
    } else if (c == QLatin1String("check-profile")) {
        require(r.file.isEmpty() || r.name.isEmpty(), "profile both a file and a model", arguments);
    }
}

void check(const CommandLine &line, const CommandRegistry &registry, const QString &directory,
           const QStringList &arguments)
{
    switch (line.outcome) {
    case CommandLine::Outcome::Help:
        // Help carries no command and only a default request.
        require(line.text.endsWith(u'\n') && line.hint.isEmpty() && !line.command &&
                    line.request == CliRequest(),
                "help", arguments, line.text);
        break;
    case CommandLine::Outcome::WrongUsage:
        require(!line.text.trimmed().isEmpty() && oneLine(line.text), "wrong usage not told on one line",
                arguments, line.text);
        require(line.text.startsWith(QLatin1String("dialoom-cli")) ||
                    line.text.startsWith(QLatin1String("Usage: dialoom-cli")),
                "wrong usage without the program's name", arguments, line.text);
        require(!line.command && line.request == CliRequest(), "wrong usage with a request", arguments);
        break;
    case CommandLine::Outcome::Request: checkRequest(line, registry, directory, arguments); break;
    }
}

// Anything Qt says (an option read that the command does not declare, ...) is a fault.
void noMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    std::fprintf(stderr, "Qt said: %s\n", qPrintable(message));
    std::abort();
}

QString home()
{
    // The lambda runs once per process: it points HOME and the XDG directories at the fuzz
    // directory and installs the handler that aborts on any Qt message. Later calls return the
    // same path.
    static const QString directory = [] {
        const QString d = FuzzFiles::directory();
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(name, QFile::encodeName(d));
        qInstallMessageHandler(noMessages);
        return d;
    }();
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString directory = home();
    const QStringList arguments =
        argumentsOf(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    static const CommandRegistry registry;
    const CommandLine line = registry.parse(arguments, directory);
    check(line, registry, directory, arguments);
    // Parsing twice must give an equal CommandLine, so parse may keep no state between calls.
    require(registry.parse(arguments, directory) == line, "read differently the second time", arguments);
    // On failure, the listing of what was made is printed.
    require(QDir(directory).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            "something was made", arguments,
            QDir(directory).entryList(QDir::AllEntries | QDir::Hidden).join(u' '));
    return 0;
}
