#include "profile/KeyboardAudit.h"
#include "profile/ProfileFixture.h"

namespace {

const QString channelEnding =
    " in your channel sequence cannot be found in any of the 54 keyname boxes in the matrix. "
    "Please reprogram the Channel Sequence.";
const QString scanEnding =
    " in your scan sequence cannot be found in any of the 54 keyname boxes in the matrix. "
    "Please reprogram the Scan Range Sequence.";
const QString priorityEnding =
    " in your PRIORITY sequence cannot be found in any of the 54 keyname boxes in the "
    "matrix. Please reprogram the Priority Sequence.";

} // namespace

// The lists are checked in the order channel, scan, priority, and the first
// step found in no box is the only one reported. Placeholders need no box;
// names compare exactly.
TEST(KeyboardAudit, ReportsTheFirstStepThatNoBoxHolds)
{
    struct Case
    {
        QStringList channel, scan, priority;
        QString message; // empty: the audit passes
    };
    const Case cases[] = {
        {{"MAN", "Enter Channel", "Enter Frequency", "Pause100mS", "WX ALERT"}, {"SCAN"}, {}, {}},
        {{"MAN", "PROG"}, {"SCAN"}, {}, "The keyword PROG" + channelEnding},
        {{"MAN"}, {"scan"}, {}, "The keyword scan" + scanEnding},
        {{"MAN"}, {"SCAN"}, {"PRI "}, "The keyword PRI " + priorityEnding},
        {{"Enter channel"}, {"LIMIT"}, {"X"}, "The keyword Enter channel" + channelEnding},
        // The golden map has empty boxes: an empty step matches one, yet presses no key.
        {{"MAN"},
         {"SCAN", "", "LIMIT"},
         {},
         "Step 2 of your scan sequence is empty. Please reprogram the "
         "Scan Range Sequence."},
        {{"MAN"}, {"SCAN"}, QStringList(24, "PRI"), {}},
        {{"MAN"},
         {"SCAN"},
         QStringList(25, "PRI"),
         "Your priority sequence has 25 steps, but a sequence can "
         "hold at most 24. Please reprogram the Priority Sequence."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ProfileFixture t(QStringLiteral("GOLD"));
        ASSERT_TRUE(t.program.keySetup.load(t.program));
        t.program.keySetup.channelSequence = c.channel;
        t.program.keySetup.scanSequence = c.scan;
        t.program.keySetup.prioritySequence = c.priority;

        EXPECT_EQ(AuditKeyboardMap(t.program.keySetup, t.program.profile(), ActiveProfile(t.program).path(),
                                   t.program.prompts()),
                  c.message.isEmpty());
        expectShown(t.prompts, c.message.isEmpty() ? std::vector<Shown>{} : std::vector<Shown>{{c.message}});
    }
}

// Never opened, the editor is loaded from the file for the audit, and the
// audit checks the file's key map, not the program-wide one.
TEST(KeyboardAudit, LoadsTheEditorFromTheProfileWhenNeeded)
{
    ProfileFixture t;
    t.replaceInProfile("Enter Channel\r\nPGM\r\n", "Enter Channel\r\nPROG\r\n");
    t.program.profile().KeyName[3] = "PROG";
    ASSERT_FALSE(t.program.keySetup.loaded);

    EXPECT_FALSE(AuditKeyboardMap(t.program.keySetup, t.program.profile(), ActiveProfile(t.program).path(),
                                  t.program.prompts()));
    expectShown(t.prompts, {{"The keyword PROG" + channelEnding}});
    EXPECT_TRUE(t.program.keySetup.loaded);
    EXPECT_EQ(t.program.keySetup.keyNames[3], "SCAN");
    EXPECT_EQ(t.program.keySetup.numberOfBanks, "10"); // the counts come from memory
}

TEST(KeyboardAudit, UnreadableProfileIsAnUnidentifiedError)
{
    ProfileFixture t;
    ASSERT_TRUE(QFile::remove(t.profilePath()));
    EXPECT_FALSE(AuditKeyboardMap(t.program.keySetup, t.program.profile(), ActiveProfile(t.program).path(),
                                  t.program.prompts()));
    expectShown(t.prompts,
                {{"There was an unidentified error while auditing your keyboard map. Please check your "
                  "settings pr load the default keyboard map and start again."}});
    EXPECT_FALSE(t.program.keySetup.loaded);
}
