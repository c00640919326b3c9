/*
 * Checks several pieces of the program's run machinery. These are the run state's end request and
 * how the program's prompts answer after it, and the yes/no error question. The scripted prompt
 * that sets a flag at a chosen events call is also checked, as is how RunError numbers errno
 * failures.
 */
#include "base/ErrorQuestion.h"
#include "base/RunError.h"
#include "support/TestProgram.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(Program, EndIsARequestTheWindowCarriesOut)
{
    TestProgram t;
    int ended = 0;
    t.program.run().onEndRequested = [&] { ++ended; };
    EXPECT_FALSE(t.program.run().endRequested());
    t.program.run().requestEnd();
    // The second request does not call onEndRequested again, so ended stays at 1.
    t.program.run().requestEnd();
    EXPECT_TRUE(t.program.run().endRequested());
    EXPECT_EQ(ended, 1);

    // From then on the program's prompts take the cautious answer without asking.
    UserPrompts &prompts = t.program.prompts();
    EXPECT_EQ(
        prompts.ask("Go on?", "Dialoom", UserPrompts::Buttons::YesNoCancel, UserPrompts::Icon::Question),
        UserPrompts::Answer::Cancel);
    EXPECT_EQ(prompts.ask("Go on?", "Dialoom", UserPrompts::Buttons::YesNo, UserPrompts::Icon::Question),
              UserPrompts::Answer::No);
    EXPECT_TRUE(prompts.inputBox("Name?", "Dialoom", "x").isEmpty());
    EXPECT_TRUE(t.prompts.calls().empty());
}

TEST(Program, ErrorQuestionExplainsOnlyOnYes)
{
    TestProgram t;
    const RunError error(53, "File not found");
    // Answers are used in order: the first question gets No and returns false, and the second gets
    // Yes, which adds an explanation call, giving three calls in all.
    t.prompts.answer(UserPrompts::Answer::No);
    t.prompts.answer(UserPrompts::Answer::Yes);
    EXPECT_FALSE(askAboutError(t.prompts, error, "Failed. Do you want to know more about this error?",
                               "Transfer Error"));
    EXPECT_TRUE(askAboutError(t.prompts, error, "Failed. Do you want to know more about this error?",
                              "Transfer Error"));
    ASSERT_EQ(t.prompts.calls().size(), 3u);
    EXPECT_EQ(t.prompts.calls()[1].message.title, "Transfer Error");
    EXPECT_EQ(t.prompts.calls()[1].message.buttons, UserPrompts::Buttons::YesNo);
    EXPECT_EQ(t.prompts.calls()[2].kind, ScriptedPrompts::Kind::Explain);
    EXPECT_EQ(t.prompts.calls()[2].number, 53);
}

TEST(Program, ScriptedPromptsSetTheFlagAtTheChosenEventsCall)
{
    TestProgram t;
    // Set at the third processEvents call: after two calls the flag is still false.
    t.prompts.setFlagAtEvents(3, &t.program.run().EscPressed);
    t.prompts.processEvents();
    t.prompts.processEvents();
    EXPECT_FALSE(t.program.run().EscPressed);
    t.prompts.processEvents();
    EXPECT_TRUE(t.program.run().EscPressed);
}

TEST(RunError, PlatformFailuresKeepTheClassicNumbers)
{
    QTemporaryDir dir;
    const std::pair<int, int> cases[] = {
        {EEXIST, 58}, {ENOSPC, 61}, {EACCES, 70}, {EPERM, 70}, {EIO, 75}, {ENOTDIR, 76},
    };
    for (const auto &[err, number] : cases)
        EXPECT_EQ(RunError::fromErrno(err, dir.filePath("x")).number(), number) << err;
    // ENOENT depends on the path: a missing file in an existing directory gives 53, and a missing
    // parent directory gives 76.
    EXPECT_EQ(RunError::fromErrno(ENOENT, dir.filePath("x")).number(), 53);
    EXPECT_EQ(RunError::fromErrno(ENOENT, dir.filePath("no/x")).number(), 76);
}
