/*
 * Runs every failure path of the profile readers and the profile save through one table. Each row
 * damages a fresh fixture, runs one read or save step, and then compares four things against the
 * row: the step's return value, the prompts shown, the scripted answers used up, and the number of
 * any error explanation. Small wrappers give each reader the same bool-returning form, so a reader
 * that returns nothing counts as succeeding and only its prompts and state show the failure. Save
 * rows first bring the fixture to the start-up state and then break something; most then check
 * that the old profile is intact. Message texts carry placeholders that are filled in per fixture
 * before comparison.
 */
#include "db/RecordSet.h"
#include "profile/ProfileFixture.h"
#include "support/FileSizeLimit.h"

#include <QFileInfo>
#include <functional>

namespace {

using Answer = UserPrompts::Answer;
using Buttons = UserPrompts::Buttons;
using Icon = UserPrompts::Icon;

// One case of the table; rows built with designated initializers keep result true, no answers, no
// explanation and a do-nothing check unless they set them.
struct Row
{
    // Passed to SCOPED_TRACE so a failing expectation names its row.
    const char *name;
    // Changes the profile file or the in-memory state before run; save rows also reach the
    // start-up state here.
    std::function<void(ProfileFixture &)> damage;
    // The step under test; its return value must equal result.
    std::function<bool(ProfileFixture &)> run;
    bool result = true;
    // "%I" stands for the install directory, "%D" for the default one.
    std::vector<Shown> shown;
    // Queued in order before run; the loop requires every one to be used.
    std::vector<Answer> answers = {};
    // Zero means no explanation may be asked at all; any other value must be the number passed to
    // the single explanation call.
    int explained = 0; // error number the explanation was asked for
    // Runs last, after the prompt checks, for state the row expects to be kept or replaced.
    std::function<void(ProfileFixture &)> check = [](ProfileFixture &) {};
};

bool keyboardMap(ProfileFixture &t)
{
    // ReadKeyboardMap is the only reader here whose return value is checked; its rows set result
    // to false.
    return t.file().ReadKeyboardMap();
}
bool panelLayout(ProfileFixture &t)
{
    // ReadPanelLayout returns nothing here, so this row always passes run's check and failure
    // shows only in prompts and state; the wrappers below do the same.
    t.file().ReadPanelLayout();
    return true;
}
bool modeEditor(ProfileFixture &t)
{
    t.file().LoadModeDefaultsEditor();
    return true;
}
bool modeRanges(ProfileFixture &t)
{
    t.file().ReadModeRanges();
    return true;
}
bool defaultPaths(ProfileFixture &t)
{
    t.file().ReadDefaultPaths();
    return true;
}
bool databases(ProfileFixture &t)
{
    t.file().OpenDefaultDatabases();
    return true;
}
bool save(ProfileFixture &t)
{
    // Returns SaveProfile's own result, so every save row expects false.
    return t.file().SaveProfile();
}

void removeProfile(ProfileFixture &t)
{
    // A failed ASSERT in a void helper ends only this helper, not the loop over rows.
    ASSERT_TRUE(QFile::remove(t.profilePath()));
}

// The state a save starts from: everything read as at start-up.
void started(ProfileFixture &t)
{
    // Reads every section and then opens the databases, in the order start-up uses.
    t.readAll();
    t.file().OpenDefaultDatabases();
    // Save rows must start with no prompts; on failure the shown messages are printed, one per
    // line.
    ASSERT_TRUE(t.prompts.messages().isEmpty()) << t.prompts.messages().join('\n').toStdString();
    // Cleared so that only the prompts of the save itself are compared.
    t.prompts.clear();
}

// A failed save leaves the previous profile whole and no part file behind.
void profileUntouched(ProfileFixture &t)
{
    // The expected file is the test data with its default paths set to this fixture's install
    // directory, which is the profile a fresh fixture holds.
    EXPECT_EQ(t.profile(),
              InstallDirectory::withDefaultPaths(
                  ProfileFixture::read(QStringLiteral(DIALOOM_TEST_DATA "/PRO2032.dat")), t.install));
    // Hidden files are listed too, so a leftover temporary or partial file whose name starts with
    // PRO2032 fails the check.
    EXPECT_EQ(QDir(t.install).entryList({"PRO2032*"}, QDir::Files | QDir::Hidden),
              QStringList{"PRO2032.dat"});
}

QString setting(ProfileFixture &t, const char *key)
{
    // The default "(never set)" tells a missing setting apart from an empty one.
    return t.program.startupSetting(QLatin1String(key), "(never set)");
}

const QString keyboardQuestion =
    "An error occurred while configuring the software for your scanner. Do you want "
    "to know more about this error?";

} // namespace

TEST(ProfileFailures, EveryRowOfTheFailureTable)
{
    const Row rows[] = {
        // keyboard map
        {.name = "keyboard header with a trailing blank is not found",
         .damage =
             [](ProfileFixture &t) {
                 // Once the header line carries a trailing blank, the reader does not find the
                 // section; it returns false with a plain message and asks nothing.
                 t.replaceInProfile("[Keyboard Map Section]\r\n", "[Keyboard Map Section] \r\n");
             },
         .run = keyboardMap,
         .result = false,
         .shown = {{"Could Not Initialize the Keyboard Map. PRO2032.dat may be corrupt."}}},
        {.name = "keyboard number field that is no number",
         .damage =
             [](ProfileFixture &t) {
                 // A count that is not a number turns into the Yes/No question; the Yes answer
                 // then asks for the explanation with number 13.
                 t.replaceInProfile(";Number of Banks\r\n10\r\n", ";Number of Banks\r\nten\r\n");
             },
         .run = keyboardMap,
         .result = false,
         .shown = {{keyboardQuestion, "Initialization Error", Buttons::YesNo, Icon::Critical}},
         .answers = {Answer::Yes},
         .explained = 13},
        {.name = "profile file missing",
         .damage = removeProfile,
         .run = keyboardMap,
         .result = false,
         .shown = {{keyboardQuestion, "Initialization Error", Buttons::YesNo, Icon::Critical}},
         .answers = {Answer::No}},

        // keypad
        {.name = "keypad header missing",
         .damage =
             [](ProfileFixture &t) {
                 // With no keypad header the panel falls back to the single SCAN button and
                 // PanelKeyCount becomes 0.
                 t.replaceInProfile("[On-Screen Keypad Section]", "[On-Screen Keypad]");
             },
         .run = panelLayout,
         .shown = {{"Could Not Initialize The On-Screen Keypad. PRO2032.dat may be corrupt."}},
         .check =
             [](ProfileFixture &t) {
                 EXPECT_EQ(t.program.controlPanel.captions, QStringList{"SCAN"});
                 EXPECT_EQ(t.program.profile().PanelKeyCount, 0);
             }},
        {.name = "keypad count that is no number",
         .damage =
             [](ProfileFixture &t) {
                 // The row count 6 comes before the broken count, so it is already stored when
                 // reading fails, as the check shows; this message names the full path, while the
                 // missing-header one names only the file.
                 t.replaceInProfile("Section]\r\n 6 \r\n 5 \r\n", "Section]\r\n 6 \r\nfive\r\n");
             },
         .run = panelLayout,
         .shown = {{"An error occured while initializing the Manual Control Panel. %IPRO2032.dat may be "
                    "corrupt."}},
         .check = [](ProfileFixture &t) { EXPECT_EQ(t.program.profile().PanelRows, 6); }},

        // default modes
        {.name = "modes header missing, editor",
         .damage =
             [](ProfileFixture &t) {
                 // The same damage is given to both readers of this section; both show the same
                 // message.
                 t.replaceInProfile("[Default Modes Section]", "[Default Mode Section]");
             },
         .run = modeEditor,
         .shown = {{"Could Not Initialize Default Modes. PRO2032.dat may be corrupt."}},
         .check = [](ProfileFixture &t) { EXPECT_EQ(t.program.modeDefaults.rows[0].lower, ""); }},
        {.name = "modes header missing, ranges",
         .damage =
             [](ProfileFixture &t) {
                 t.replaceInProfile("[Default Modes Section]", "[Default Mode Section]");
             },
         .run = modeRanges,
         .shown = {{"Could Not Initialize Default Modes. PRO2032.dat may be corrupt."}},
         .check = [](ProfileFixture &t) { EXPECT_TRUE(t.program.profile().ModeRanges[0].lower.isNull()); }},
        {.name = "modes cut short, editor",
         .damage = [](ProfileFixture &t) { t.cutProfileAfter("[Default Modes Section]\r\n29\r\n29.7\r\n"); },
         .run = modeEditor,
         .shown = {{"Error Loading Mode Defaults. This error must be corrected before proceeding."}},
         .check =
             [](ProfileFixture &t) {
                 // A cut section leaves the editor not loaded and its rows empty, although the
                 // first row's 29 and 29.7 were present in the file.
                 EXPECT_FALSE(t.program.modeDefaults.loaded);
                 EXPECT_EQ(t.program.modeDefaults.rows[0].lower, "");
             }},
        {.name = "mode in lower case",
         .damage =
             [](ProfileFixture &t) {
                 // Every range gets limits of -1 and mode 1, so the check can tell which rows the
                 // reader wrote.
                 t.program.profile().ModeRanges.fill({QVariant(-1.0), QVariant(-1.0), 1});
                 t.replaceInProfile("\r\n88\r\n108\r\nWFM\r\n", "\r\n88\r\n108\r\nwfm\r\n");
             },
         .run = modeRanges,
         .shown =
             {{"An illegal mode [wfm] was encountered while loading the file %IPRO2032.dat. Please choose "
               "settings and set the default AM/FM modes for your radio."}},
         .check =
             [](ProfileFixture &t) {
                 // Rows 0 to 2 are read in full; row 3 gets its limits 88 and 108 but keeps mode 1
                 // because of the illegal mode; from row 4 on nothing changes, so reading stops at
                 // the bad mode.
                 const auto &r = t.program.profile().ModeRanges;
                 EXPECT_EQ(r[2].mode, 2);
                 EXPECT_EQ(r[3].lower, QVariant(88.0));
                 EXPECT_EQ(r[3].mode, 1); // the row's mode and all later rows stay as they were
                 EXPECT_EQ(r[4].lower, QVariant(-1.0));
                 EXPECT_EQ(r[23].mode, 1);
             }},
        {.name = "modes cut short, ranges",
         .damage = [](ProfileFixture &t) { t.cutProfileAfter("[Default Modes Section]\r\n29\r\n29.7\r\n"); },
         .run = modeRanges,
         .shown = {{"An error occurred while trying to initialize your default AM/FM Modes from the file "
                    "%IPRO2032.dat. You can continue, but the default modes may not be programmed properly. "
                    "Do you "
                    "want to know more about this error?",
                    "Initialization Error", Buttons::YesNo, Icon::Critical}},
         .answers = {Answer::Yes},
         .explained = 62,
         .check =
             [](ProfileFixture &t) { EXPECT_EQ(t.program.profile().ModeRanges[0].lower, QVariant(29.0)); }},

        // default paths
        {.name = "paths header missing",
         .damage =
             [](ProfileFixture &t) {
                 // Both paths hold a marker value so the check shows that a missing header leaves
                 // them untouched.
                 t.program.profile().DatabasePath = t.program.profile().MapPath = "kept";
                 t.replaceInProfile("[Default Paths Section]", "[Default Path Section]");
             },
         .run = defaultPaths,
         .shown = {{"Could Not Initialize The Default Paths. PRO2032.dat may be corrupt."}},
         .check =
             [](ProfileFixture &t) {
                 EXPECT_EQ(t.program.profile().DatabasePath + t.program.profile().MapPath, "keptkept");
             }},
        {.name = "database directory missing",
         .damage =
             [](ProfileFixture &t) {
                 // A database path to a directory that does not exist is replaced by the install
                 // directory after the message.
                 t.replaceInProfile((";DatabasePath\r\n" + t.install + "\r\n").toUtf8(),
                                    (";DatabasePath\r\n" + t.install + "gone\r\n").toUtf8());
             },
         .run = defaultPaths,
         .shown = {{"%Igone is specified as the default directory for frequency databases, but it cannot be "
                    "found. "
                    "This is normal if you installed Dialoom in a directory other than %D. Or, you may have "
                    "deleted "
                    "this directory. In either case, you should set a new frequency database default "
                    "directory from "
                    "the Settings menu. %I will be used instead."}},
         .check = [](ProfileFixture &t) { EXPECT_EQ(t.program.profile().DatabasePath, t.install); }},
        {.name = "map directory missing",
         .damage =
             [](ProfileFixture &t) {
                 t.replaceInProfile((";MapPath\r\n" + t.install + "\r\n").toUtf8(),
                                    (";MapPath\r\n" + t.install + "maps\r\n").toUtf8());
             },
         .run = defaultPaths,
         .shown =
             {{"%Imaps is specified as the default directory for channel maps, but it cannot be found. This "
               "is "
               "normal if you installed Dialoom in a directory other than %D. Or, you may have deleted this "
               "directory. In either case, you should set a new channel map default directory from the "
               "Settings "
               "menu. %I will be used instead."}},
         .check =
             [](ProfileFixture &t) {
                 // The database path read before it stays valid, and the missing map directory
                 // falls back to the install directory.
                 EXPECT_EQ(t.program.profile().DatabasePath, t.install);
                 EXPECT_EQ(t.program.profile().MapPath, t.install);
             }},
        {.name = "paths cut short",
         .damage =
             [](ProfileFixture &t) { t.cutProfileAfter("[Default Paths Section]\r\n;DatabasePath\r\n"); },
         .run = defaultPaths,
         .shown = {{"Error Loading Path Defaults. This error must be corrected before proceeding."}}},

        // default databases
        {.name = "databases header missing",
         .damage = [](ProfileFixture &t) { t.replaceInProfile("[Databases]", "[Database]"); },
         .run = databases,
         .shown = {{"Could Not Initialize The Databases. PRO2032.dat may be corrupt."}},
         .check =
             [](ProfileFixture &t) {
                 // With no [Databases] header no frequency recordset is opened, yet the program
                 // goes on running.
                 EXPECT_FALSE(t.program.stores().frequencySource.hasRecordset());
                 EXPECT_FALSE(t.program.run().endRequested());
             }},
        {.name = "default.mdb missing",
         .damage = [](ProfileFixture &t) { ASSERT_TRUE(QFile::remove(t.install + "default.mdb")); },
         .run = databases,
         .shown = {{"The file default.mdb could not be found in your install directory. You should reinstall "
                    "a copy "
                    "of this database. The program must exit."}},
         .check = [](ProfileFixture &t) { EXPECT_TRUE(t.program.run().endRequested()); }},
        {.name = "default.map missing",
         .damage = [](ProfileFixture &t) { ASSERT_TRUE(QFile::remove(t.install + "default.map")); },
         .run = databases,
         .shown = {{"The file DEFAULT.MAP could not be found in your install directory. You should reinstall "
                    "a copy "
                    "of this database. The program must exit."}},
         .check = [](ProfileFixture &t) { EXPECT_TRUE(t.program.run().endRequested()); }},
        {.name = "frequency database does not open",
         .damage = [](ProfileFixture &t) { t.replaceInProfile("\r\ndefault.mdb\r\n", "\r\ngone.mdb\r\n"); },
         .run = databases,
         .shown = {{"An error occurred while loading your default frequency database %Igone.mdb. This is "
                    "normal if "
                    "you have installed the program in a directory other than %D. %Idefault.mdb will be used "
                    "instead. You should select and set a new default database from the database menu.",
                    "Initialization Error"}},
         .check =
             [](ProfileFixture &t) {
                 // The fallback stores the full install path and the table name DefaultTable, and
                 // opens the recordset at its first record; the channel map setting keeps the bare
                 // name from the file.
                 EXPECT_EQ(setting(t, "DefaultDatabase"), t.install + "default.mdb");
                 EXPECT_EQ(setting(t, "DefaultDatabaseTableName"), "DefaultTable");
                 EXPECT_EQ(t.program.stores().frequencySource.DatabaseName(), t.install + "default.mdb");
                 EXPECT_EQ(t.program.stores().FreqRecordSource, "DefaultTable");
                 EXPECT_EQ(t.program.stores().frequencySource.Recordset().AbsolutePosition(), 0);
                 EXPECT_EQ(setting(t, "DefaultChannelMap"), "default.map");
                 EXPECT_FALSE(t.program.run().endRequested());
             }},
        {.name = "channel map does not open",
         .damage = [](ProfileFixture &t) { t.replaceInProfile("\r\ndefault.map\r\n", "\r\ngone.map\r\n"); },
         .run = databases,
         .shown =
             {{"An error occurred while loading your default Channel Map %Igone.map. This is normal if you "
               "have "
               "installed the program in a directory other than %D. %Idefault.map will be used instead. You "
               "should select and set a new default channel map from the channel map menu.",
               "Initialization Error"}},
         .check =
             [](ProfileFixture &t) {
                 // Mirror of the database row: only the channel map settings fall back, and the
                 // database keeps the name from the file.
                 EXPECT_EQ(setting(t, "DefaultChannelMap"), t.install + "default.map");
                 EXPECT_EQ(setting(t, "DefaultChannelMapTableName"), "DefaultTable");
                 EXPECT_EQ(t.program.stores().channelMapSource.DatabaseName(), t.install + "default.map");
                 EXPECT_EQ(t.program.stores().channelMapSource.Recordset().AbsolutePosition(), 0);
                 EXPECT_EQ(setting(t, "DefaultDatabase"), "default.mdb");
             }},
        {.name = "databases cut short in the frequency database",
         .damage =
             [](ProfileFixture &t) {
                 // Cutting right after the database name loses the channel map entry, so both fall
                 // back to the install directory and one message names both files.
                 t.cutProfileAfter("[Databases]\r\n;DefaultDatabase\r\ndefault.mdb\r\n");
             },
         .run = databases,
         .shown = {{"The [Databases] section of %IPRO2032.dat is incomplete. %Idefault.mdb and %Idefault.map "
                    "will be "
                    "used instead. You should select and set a new default database from the database menu "
                    "and a new "
                    "default channel map from the channel map menu.",
                    "Initialization Error"}},
         .check =
             [](ProfileFixture &t) {
                 EXPECT_EQ(setting(t, "DefaultDatabase"), t.install + "default.mdb");
                 EXPECT_EQ(setting(t, "DefaultChannelMap"), t.install + "default.map");
                 EXPECT_TRUE(t.program.stores().channelMapSource.hasRecordset());
                 EXPECT_FALSE(t.program.run().endRequested());
             }},
        {.name = "databases cut short in the channel map",
         .damage = [](ProfileFixture &t) { t.cutProfileAfter(";DefaultChannelMap\r\ndefault.map\r\n"); },
         .run = databases,
         .shown = {{"The [Databases] section of %IPRO2032.dat is incomplete. %Idefault.map will be used "
                    "instead. You "
                    "should select and set a new default channel map from the channel map menu.",
                    "Initialization Error"}},
         .check =
             [](ProfileFixture &t) {
                 // Cut after the channel map entry: the database keeps the file's name and only
                 // the channel map falls back.
                 EXPECT_EQ(setting(t, "DefaultDatabase"), "default.mdb");
                 EXPECT_EQ(setting(t, "DefaultChannelMap"), t.install + "default.map");
                 EXPECT_TRUE(t.program.stores().channelMapSource.hasRecordset());
             }},
        {.name = "profile gone before the databases",
         .damage = removeProfile,
         .run = databases,
         .shown = {{"Error During Initialization trying to find DefaultDatabase section of %IPRO2032.dat. "
                    "Check to "
                    "make sure that Default.mdb is in the Install directory. Also check to make sure that "
                    "Default.map "
                    "is in that directory."}},
         .check = [](ProfileFixture &t) { EXPECT_TRUE(t.program.run().endRequested()); }},

        // saving
        {.name = "save with fewer buttons than PanelKeyCount",
         .damage =
             [](ProfileFixture &t) {
                 started(t);
                 // The loaded layout has 6 rows and 5 columns of captions; a count of 31 keys
                 // makes the keypad write fail before the file is replaced.
                 t.program.profile().PanelKeyCount = 31;
             },
         .run = save,
         .result = false,
         .shown = {{"An error occurred while saving the On-Screen Keypad with 6 rows, 5 columns and 31 keys. "
                    "Do you "
                    "want to know more about this error?",
                    "Save Configuration Error", Buttons::YesNo, Icon::Critical}},
         .answers = {Answer::Yes},
         .explained = 9,
         .check = profileUntouched},
        {.name = "disk full in the mode rows",
         .damage = started,
         .run =
             [](ProfileFixture &t) {
                 // Room for the file up to the first byte of row 3.
                 const qsizetype row3 = t.profile().indexOf("\r\n88\r\n108\r\nWFM\r\n") + 2;
                 // Caps the size of any file written while this object lives. For example, if the
                 // match starts at offset 1000, row3 is 1002, the first '8', and a limit of 1003
                 // lets bytes 0 to 1002 be written; the failure is then reported as item 3, the
                 // same index as ModeRanges[3] holding 88 above.
                 FileSizeLimit limit(rlim_t(row3 + 1));
                 return t.file().SaveProfile();
             },
         .result = false,
         .shown =
             {{"An error occurred while saving the default modes. Failed on item 3. Do you want to know more "
               "about this error?",
               "Save Configuration Error", Buttons::YesNo, Icon::Critical}},
         .answers = {Answer::No},
         .check = profileUntouched},
        {.name = "save into a directory that is gone",
         .damage =
             [](ProfileFixture &t) {
                 started(t);
                 // Loading the key setup lets the save get as far as writing the file.
                 ASSERT_TRUE(t.program.keySetup.load(t.program));
                 // Points the save at a subdirectory that does not exist; the check shows the save
                 // does not create it.
                 t.program.preferences().InstallPath = t.install + "gone/";
             },
         .run = save,
         .result = false,
         .shown = {saveConfigurationError()},
         .answers = {Answer::No},
         .check = [](ProfileFixture &t) { EXPECT_FALSE(QFileInfo::exists(t.install + "gone")); }},
    };

    // Messages write the default directory without its trailing separator, so the last character
    // is dropped before it replaces %D.
    QString defaultDirectory = InstallDirectory::perUserPath();
    defaultDirectory.chop(1);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh fixture per row keeps one row's damage out of the next.
        ProfileFixture t;
        row.damage(t);
        // Answers are queued before run because each prompt takes the next scripted answer when it
        // opens.
        for (Answer a : row.answers)
            t.prompts.answer(a);

        EXPECT_EQ(row.run(t), row.result);

        // Copied so the placeholders can be filled in without changing the const table.
        std::vector<Shown> shown = row.shown;
        for (Shown &s : shown)
            s.text.replace("%I", t.install).replace("%D", defaultDirectory);
        expectShown(t.prompts, shown);
        // Fails if a row expected a question that was never asked.
        EXPECT_TRUE(t.prompts.allAnswersUsed());
        // A row with no explanation number must show no explanation; otherwise exactly one is
        // shown.
        EXPECT_EQ(t.prompts.count(ScriptedPrompts::Kind::Explain), row.explained ? 1 : 0);
        for (const auto &call : t.prompts.calls()) {
            if (call.kind == ScriptedPrompts::Kind::Explain) {
                EXPECT_EQ(call.number, row.explained);
            }
        }
        // Runs last, so it sees the state left after every prompt has been answered.
        row.check(t);
    }
}
