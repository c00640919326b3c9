/*
 * Checks that a profile save cut short by a full disk tells the user and leaves the install
 * directory exactly as it was, for each of six callers that reach the profile writer. Each caller
 * gets a freshly started install. The test takes a snapshot of the directory's files and queues No
 * answers. It then holds a file size limit of half the profile's size while the caller saves.
 * Finally it compares the shown messages, and the files' names and contents, against the snapshot.
 */
#include "app/ActiveProfile.h"
#include "app/StartUp.h"
#include "profile/DefaultDirectories.h"
#include "store/ChannelMap.h"
#include "store/FrequencyDatabase.h"
#include "support/FileSizeLimit.h"
#include "support/InstallFixture.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Answer = UserPrompts::Answer;

// Each Started is a newly started program on its own install; started records whether startup
// succeeded, and profile is the path of the profile file there.
struct Started : InstallFixture
{
    bool started = StartUp(program).run();
    QString profile = install + "PRO2032.dat";
};

// Maps each plain or hidden file directly in directory to its bytes; subdirectories are left out,
// and directory must end in a separator because names are appended to it.
QMap<QString, QByteArray> filesOf(const QString &directory)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(directory).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(directory + name);
        f.open(QIODevice::ReadOnly);
        files.insert(name, f.readAll());
    }
    return files;
}

struct Caller
{
    const char *name;
    std::function<void(Started &)> save; // the editor's or the menu's way to the profile writer
    bool editorTellsToo = false;         // the editor stays open and says the file was not saved
};

} // namespace

// The disk fills in the middle of the profile, whoever writes it: the user is
// told, the profile stays as it was, and no part of the new one is left.
TEST(ProfileSaveFaults, EveryCallerKeepsThePreviousProfile)
{
    // The third field is true for the two editors, whose failure adds a second message after the
    // shared one.
    const Caller callers[] = {
        {"key setup editor",
         [](Started &t) {
             // A failing ASSERT here returns only from this lambda, so the failure is recorded and
             // the save is skipped for this caller.
             ASSERT_TRUE(t.program.keySetup.load(t.program));
             t.program.keySetup.Save(t.program);
         },
         true},
        {"control panel", [](Started &t) { t.program.controlPanel.Save(t.program); }},
        {"mode defaults editor",
         [](Started &t) {
             ActiveProfile(t.program).LoadModeDefaultsEditor();
             t.program.modeDefaults.Save(t.program);
         },
         true},
        {"default directories",
         [](Started &t) {
             // The callback passed last rereads and saves the profile; selecting the maps entry,
             // choosing a directory and calling Done is this caller's way to it.
             DefaultDirectories directories(t.program.profile(), t.program.preferences(), t.program.prompts(),
                                            [&t] { ActiveProfile(t.program).RereadAndSave(); });
             directories.select(DefaultDirectories::Maps);
             ASSERT_TRUE(directories.chooseDirectory(t.path("")));
             directories.Done();
         }},
        {"load this channel map on startup",
         [](Started &t) {
             ChannelMap map(t.program.stores(), t.program.window, t.program.profile(),
                            t.program.preferences(), t.program.options(), t.program.prompts(),
                            t.program.run());
             map.setDefaultMap(profileSaver(t.program));
         }},
        {"load this database on startup",
         [](Started &t) {
             FrequencyDatabase db(t.program.stores(), t.program.window, t.program.profile(),
                                  t.program.preferences(), t.program.options(), t.program.prompts());
             db.setDefaultDatabase(profileSaver(t.program));
         }},
    };
    for (const Caller &c : callers) {
        SCOPED_TRACE(c.name);
        Started t;
        ASSERT_TRUE(t.started);
        // Clearing drops whatever startup showed, so only the save's messages are compared.
        t.prompts.clear();
        const auto before = filesOf(t.install);
        // Each question offering an explanation is declined; answers left over stay unused.
        for (int i = 0; i < 4; ++i)
            t.prompts.answer(Answer::No); // no explanation wanted
        {
            // With a 4000-byte profile the limit is 2000 bytes, so the new profile fails halfway
            // through; the limit is lifted when this block ends, before the files are read back.
            const FileSizeLimit limit{rlim_t(before.value("PRO2032.dat").size() / 2)};
            c.save(t);
        }
        QStringList told = {
            "An error occurred while trying to save the configuration file. Do you want to know "
            "more about this error?"};
        if (c.editorTellsToo)
            told << "Could Not Save Configuration File.";
        EXPECT_EQ(t.prompts.messages(), told);
        // Contents and names are checked apart so that a stray leftover file shows up as a name in
        // the second check's failure output.
        EXPECT_TRUE(filesOf(t.install) == before);
        EXPECT_EQ(filesOf(t.install).keys(), before.keys());
    }
}
