#include "fault/MapOnDisk.h"
#include "import/ChannelMapCsvExport.h"
#include "import/DatabaseCsvExport.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Answer = UserPrompts::Answer;

QMap<QString, QByteArray> installFiles(const MapOnDisk &t)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(t.install).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(t.install + name);
        f.open(QIODevice::ReadOnly);
        files.insert(name, f.readAll());
    }
    return files;
}

struct Saver
{
    const char *name;
    std::function<void(MapOnDisk &)> save; // over a file made before, with its answers
    QString told;                          // the one message, the copy cut short
    QString toldInRecords;                 // the one message, a record cut short
};

} // namespace

// The disk fills while a file that replaces an earlier one is written, before
// and after the template's bytes are down: one message, the earlier file as it
// was, and nothing left behind in the directory.
TEST(SaverFaults, PreviousFileStaysWhole)
{
    const Saver savers[] = {
        {"new channel map over one of the same name",
         [](MapOnDisk &t) {
             t.prompts.answerInput("Club");
             t.prompts.answer(Answer::No); // no more maps
             t.channelMap.createMap();
         },
         "The disk is full.",
         // The engine has no word for a file over its size limit but this one.
         "An error occurred while trying to create a Channel Map. Database engine error (disk I/O error)"},
        {"bank saved over a saved bank",
         [](MapOnDisk &t) {
             t.prompts.answerInput("Mine");
             if (QFile::exists(t.install + "Mine.bnk")) {
                 t.prompts.answer(Answer::Yes); // replace it
                 t.prompts.answer(Answer::No);  // no explanation of the failure
             }
             t.banks.saveBank();
         },
         "Could not save bank. Do you want to know more about this error?",
         "Could not save bank. Do you want to know more about this error?"},
    };
    const qint64 templateSize = QFileInfo(QStringLiteral(DIALOOM_TEST_DATA "/template.map")).size();
    // A CSV export is written by the program's own writer; one size limit cuts it midway.
    const Saver exports[] = {
        {"database exported over an earlier export",
         [](MapOnDisk &t) {
             DatabaseCsvExport csv(t.program.stores(), t.program.window, t.program.prompts(),
                                   t.program.run());
             csv.exportFile(t.install + "stations.csv");
         },
         "The file could not be written: ", ""},
        {"channel map exported over an earlier export",
         [](MapOnDisk &t) {
             ChannelMapCsvExport csv(t.program.stores(), t.program.window, t.program.profile(),
                                     t.program.prompts());
             csv.exportFile(t.install + "map.csv", 0, 9);
         },
         "The file could not be written: ", ""},
    };
    for (const Saver &s : exports) {
        SCOPED_TRACE(s.name);
        MapOnDisk t(SQLITE_FULL);
        s.save(t);
        t.prompts.clear();
        const auto before = installFiles(t);
        const qint64 written = std::max(before.value("stations.csv").size(), before.value("map.csv").size());
        ASSERT_GT(written, 1000);
        {
            const FileSizeLimit limit{rlim_t(written / 2)};
            s.save(t);
        }
        const QStringList shown = t.prompts.messages();
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown[0].startsWith(s.told)) << shown[0].toStdString();
        EXPECT_EQ(installFiles(t).keys(), before.keys());
        EXPECT_TRUE(installFiles(t) == before);
        EXPECT_FALSE(t.program.window.commandsLocked);
    }

    for (const Saver &s : savers) {
        // Within the copy of the template, and at its end: in the records.
        for (const qint64 room : {templateSize / 2, templateSize}) {
            SCOPED_TRACE(std::string(s.name) + ", room for " + std::to_string(room) + " bytes");
            MapOnDisk t(SQLITE_FULL);
            s.save(t);
            t.prompts.clear();
            const auto before = installFiles(t);
            {
                const FileSizeLimit limit{rlim_t(room)};
                s.save(t);
            }
            QStringList shown = t.prompts.messages();
            shown.removeAll("The bank file Mine.bnk already exists. Do you want to replace it?");
            EXPECT_EQ(shown, QStringList{room < templateSize ? s.told : s.toldInRecords});
            EXPECT_EQ(installFiles(t).keys(), before.keys());
            EXPECT_TRUE(installFiles(t) == before);
            EXPECT_FALSE(t.program.window.commandsLocked);
        }
    }
}
