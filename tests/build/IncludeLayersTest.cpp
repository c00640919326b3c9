/*
 * Enforces layering in the source tree. Each top-level folder of src has a floor number, and a
 * file may include project headers only from its own folder or from a lower floor. layerViolations
 * walks every .h and .cpp under a root and reports each include that breaks this. One test runs it
 * over the real sources, and the other over a small tree built in a temporary directory.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The folders of src/ from the ground up. A file may include its own folder
// and any folder on a lower floor; the build links the libraries the same way.
const QMap<QString, int> &floors()
{
    // Floors 4, 5, 7 and 9 hold two folders each, such as import and print on 7. Only strictly
    // lower floors may be included, so such siblings cannot include each other. A folder missing
    // here gets -1, which reports every include into it and every project include out of it.
    static const QMap<QString, int> table{
        {"base", 0},   {"db", 1},    {"csv", 2},         {"help", 4},     {"profile", 3},
        {"keypad", 4}, {"store", 5}, {"programming", 6}, {"import", 7},   {"print", 7},
        {"app", 8},    {"ui", 9},    {"cli", 9},         {"linediag", 5},
    };
    return table;
}

// Every #include of a project header that points to a higher floor or to a
// sibling folder on the same floor, as "file:line: include".
QStringList layerViolations(const QString &sourceRoot)
{
    // Only quoted includes whose path starts with a lower-case folder and a slash match.
    // Angle-bracket includes are never checked, and blanks may stand around the #.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/[^\"]+\""));
    QStringList found;
    const QDir root(sourceRoot);
    QDirIterator it(sourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        const QString folder = relative.contains(u'/') ? relative.section(u'/', 0, 0) : QString();
        // src/main.cpp wires everything together and stands above every floor.
        const int own = folder.isEmpty() ? 100 : floors().value(folder, -1);
        QFile file(path);
        // A file that cannot be read is listed as well, so it does not slip through unchecked.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << relative + QStringLiteral(": cannot be read");
            continue;
        }
        QTextStream in(&file);
        for (int line = 1; !in.atEnd(); ++line) {
            const QString text = in.readLine();
            const auto match = include.match(text);
            if (!match.hasMatch())
                continue;
            const QString target = match.captured(1);
            if (target == folder)
                continue;
            const int floor = floors().value(target, -1);
            // For example, store (5) including app (8) fails, import (7) including print (7)
            // fails, and store including db (1) passes.
            if (own < 0 || floor < 0 || floor >= own)
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(text.trimmed());
        }
    }
    // Sorting makes the result independent of walk order, so whole lists can be compared.
    found.sort();
    return found;
}

void write(const QString &path, const QByteArray &text)
{
    // Parent folders are made first. A failed ASSERT_TRUE here returns only from this helper, not
    // from the test.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(IncludeLayers, SourceIncludesOnlyItsOwnFloorAndBelow)
{
    const QStringList violations = layerViolations(QStringLiteral(DIALOOM_SOURCE_DIR));
    EXPECT_TRUE(violations.isEmpty()) << violations.join(u'\n').toStdString();
}

TEST(IncludeLayers, UpwardSidewaysAndUnknownIncludesAreNamedWithTheirLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    write(root + "/store/Walk.cpp", "#include \"store/Walk.h\"\n#include \"db/RecordSet.h\"\n"
                                    "\n#include \"app/Program.h\"\n");
    write(root + "/import/Csv.cpp", "#include \"print/Page.h\"\n#include <QString>\n");
    write(root + "/keypad/Port.h", "  #  include \"ui/Window.h\"\n");
    write(root + "/toys/Toy.h", "#include \"base/RunError.h\"\n");
    write(root + "/main.cpp", "#include \"ui/MainWindow.h\"\n#include \"app/Program.h\"\n");
    // main.cpp, at floor 100, may include ui and app. toys is unknown, so even its include of base
    // is listed. The spaced "#  include" is caught and printed trimmed.
    EXPECT_EQ(layerViolations(root), (QStringList{
                                         "import/Csv.cpp:1: #include \"print/Page.h\"",
                                         "keypad/Port.h:1: #  include \"ui/Window.h\"",
                                         "store/Walk.cpp:4: #include \"app/Program.h\"",
                                         "toys/Toy.h:1: #include \"base/RunError.h\"",
                                     }));
}
