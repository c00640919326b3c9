/*
 * Tests the channel map printout. PrintFixture fills a station store with generated channels, sets
 * the profile's channel and bank counts, opens the map and prints through ChannelMapPrint onto a
 * RecordingPage, which keeps every text and rule in twips by page. The tests then read the layout
 * back by position: banks of at most 20 channels share a page in an upper and a lower half, larger
 * banks get a page each, banks of 100 print in smaller type with shorter rows, and a bank that
 * outruns the page continues on the next. Other tests cover odd stored values, other paper sizes
 * and resolutions, printer and file failures, a program end during the job, and real PDF output
 * read back with pdftotext and pdfinfo.
 */
#include "print/ChannelMapPrint.h"
#include "print/RecordingPage.h"
#include "store/StationStore.h"
#include "support/TestProgram.h"

#include "db/RecordSet.h"
#include "ui/ChannelMapPrintPreview.h"

#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Text positions come from device pixels converted to twips, so they are compared within this
// margin; at 600 dpi one pixel is 2.4 twips and at 300 dpi 4.8.
constexpr double tolerance = 15; // twips

// A channel map of `channels` channels: channel n has frequency 150.n, name
// "Station n" and city "Town n"; every third channel has delay and lockout on,
// the modes cycle through 0 to 3.
struct PrintFixture
{
    TestProgram t;
    Program &program = t.program;
    QString map = t.path(QStringLiteral("print.map"));
    RecordingPage page;

    PrintFixture(int channels, int banks, double widthInches = 8.5, double heightInches = 11, int dpi = 600)
        : page(widthInches, heightInches, dpi)
    {
        // The recursive CTE below counts i from 1 to channels; the frequency is zero padded to
        // four digits, so channel 3 reads 150.0003; -(i % 3 = 0) stores -1 for every third channel
        // and 0 otherwise; mode is i % 4, so channel 3 prints ON, ON and mode 3.
        createStationStore(map, {});
        // One statement for every row: the fixture costs nothing beside the printing.
        execOnStore(map, QStringLiteral(
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO DefaultTable (Channel, Frequency, DBA_Name, City, Delay, "
                             "Lockout, Mode) SELECT i, printf('150.%04d', i), 'Station ' || i, "
                             "'Town ' || i, -(i % 3 = 0), -(i % 3 = 0), i % 4 FROM n")
                             .arg(channels));
        program.profile().ActiveScanner = QStringLiteral("PRO2032");
        // Channels per bank is channels / banks, which picks the layout: 200 over 10 gives 20 a
        // bank, paired on pages.
        program.profile().NumberOfChannels = std::int16_t(channels);
        program.profile().NumberOfBanks = std::int16_t(banks);
        openMap();
    }

    // Points the shared map source at the file and table and refreshes it, so the printer reads
    // the rows just inserted.
    void openMap()
    {
        program.stores().channelMapSource.setDatabaseName(map);
        program.stores().channelMapSource.setRecordSource(QStringLiteral("DefaultTable"));
        program.stores().channelMapSource.Refresh();
    }

    bool print(ChannelMapPrint::Scope scope)
    {
        ChannelMapPrint composer(program.stores(), program.window, program.profile(), program.prompts(),
                                 program.run());
        // A fixed date keeps the header text predictable; each new page is requested from the
        // recording page, so its failure setting can stop the job.
        composer.date = QDate(2026, 3, 4);
        return composer.print(scope, page, [this] { return page.newPage(); });
    }

    // The bank item of a page: the text at x = W - 3000, y = 500.
    QString bankItem(int p) const
    {
        // 12240 twips is the 8.5 inch letter width (8.5 × 1440), so the bank item sits 3000 twips
        // in from the right edge; an empty string means the page has no such text.
        for (const auto &text : page.onPage(p))
            if (std::abs(text.x - (12240 - 3000)) < tolerance && std::abs(text.top - 500) < tolerance)
                return text.text;
        return QString();
    }
    // The channel numbers printed on a page, in order.
    QStringList channels(int p) const
    {
        QStringList out;
        for (const auto &text : page.onPage(p))
            if (std::abs(text.x - 500) < tolerance && text.top > 1500 && text.text != QLatin1String("Ch#"))
                out << text.text;
        return out;
    }
};

void expectAt(const RecordingPage::Text *text, double x, double top, double size)
{
    // ASSERT returns only from this helper, so a missing text stops the pointer from being read
    // while the calling test goes on.
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->x, x, tolerance) << text->text.toStdString();
    EXPECT_NEAR(text->top, top, tolerance) << text->text.toStdString();
    EXPECT_DOUBLE_EQ(text->pointSize, size) << text->text.toStdString();
}

} // namespace

TEST(ChannelMapPrint, PairsBanksOnAPageWhenABankHasTwentyChannelsOrFewer)
{
    // The US English locale is set only around the print call, fixing the date format in the
    // header, and the system locale is restored before the checks.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    PrintFixture f(200, 10);
    ASSERT_TRUE(f.print(ChannelMapPrint::Scope::AllBanks));
    QLocale::setDefault(QLocale::system());

    // 200 channels over 10 banks is 20 a bank, so banks go two to a page: 10 banks make 5 pages
    // titled Banks 1 - 2 to Banks 9 - 10.
    ASSERT_EQ(f.page.pages(), 5);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(f.bankItem(p), QStringLiteral("Banks %1 - %2").arg(2 * p + 1).arg(2 * p + 2));

    // The header of a page.
    expectAt(f.page.find(0, QStringLiteral("Channel Map of ") + f.map), 3000, 175, 12);
    expectAt(f.page.find(0, QStringLiteral("PRO2032")), 500, 500, 12);
    expectAt(f.page.find(0, QStringLiteral("Date: 3/4/26")), 500, 175, 12);
    EXPECT_EQ(f.page.find(0, QStringLiteral("PRO2032"))->family, ChannelMapPrint::fontFamily());

    // Upper half: headings at 1075, bank 1 from 1700 every 200 twips; lower
    // half: headings at H/2 - 350, bank 2 from H/2 + 200.
    const int half = 15840 / 2;
    const auto texts = f.page.onPage(0);
    int headings = 0;
    for (const auto &text : texts)
        if (text.text == QLatin1String("Ch#")) {
            EXPECT_NEAR(text.x, 500, tolerance);
            EXPECT_DOUBLE_EQ(text.pointSize, 8);
            EXPECT_TRUE(std::abs(text.top - 1075) < tolerance ||
                        std::abs(text.top - (half - 350)) < tolerance)
                << text.top;
            ++headings;
        }
    EXPECT_EQ(headings, 2);
    // Row k of the upper half is at 1500 + k × 200: channel 1 at 1700, channel 20 at 5500; a row's
    // frequency, name and city share its top at x 1000, 2000 and 6200.
    expectAt(f.page.find(0, QStringLiteral("1")), 500, 1700, 8);
    expectAt(f.page.find(0, QStringLiteral("20")), 500, 1500 + 20 * 200, 8);
    expectAt(f.page.find(0, QStringLiteral("21")), 500, half + 200, 8);
    expectAt(f.page.find(0, QStringLiteral("150.0003")), 1000, 1500 + 3 * 200, 8);
    expectAt(f.page.find(0, QStringLiteral("Station 3")), 2000, 1500 + 3 * 200, 8);
    expectAt(f.page.find(0, QStringLiteral("Town 3")), 6200, 1500 + 3 * 200, 8);
    // Both halves together hold 40 channels; the last page holds 161 to 200.
    EXPECT_EQ(f.channels(0).size(), 40);
    EXPECT_EQ(f.channels(4).first(), QStringLiteral("161"));
    EXPECT_EQ(f.channels(4).last(), QStringLiteral("200"));

    // Four rules a page, from x 10 to W - 1000.
    std::vector<double> ys;
    for (const auto &line : f.page.lines)
        if (line.page == 0) {
            EXPECT_NEAR(line.twips.x1(), 10, 1);
            EXPECT_NEAR(line.twips.x2(), 12240 - 1000, 1);
            ys.push_back(line.twips.y1());
        }
    // Each half has a rule above and below its headings: 1000 and 1325 around the headings at
    // 1075, and half - 400 and half - 75 around those at half - 350.
    ASSERT_EQ(ys.size(), 4u);
    EXPECT_NEAR(ys[0], 1000, 1);
    EXPECT_NEAR(ys[1], 1325, 1);
    EXPECT_NEAR(ys[2], half - 400, 1);
    EXPECT_NEAR(ys[3], half - 75, 1);
}

TEST(ChannelMapPrint, LargerBanksGetAPageEachAndBanksOfAHundredPrintSmaller)
{
    const struct
    {
        int channels, banks;
        int rowHeight;
        double size;
    } cases[] = {{500, 10, 200, 8}, {1000, 10, 125, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channels);
        PrintFixture f(c.channels, c.banks);
        ASSERT_TRUE(f.print(ChannelMapPrint::Scope::AllBanks));
        ASSERT_EQ(f.page.pages(), c.banks);
        const int perBank = c.channels / c.banks;
        for (int p = 0; p < c.banks; ++p) {
            EXPECT_EQ(f.bankItem(p), QStringLiteral("Bank %1").arg(p + 1));
            const QStringList printed = f.channels(p);
            ASSERT_EQ(printed.size(), perBank);
            EXPECT_EQ(printed.first(), QString::number(p * perBank + 1));
        }
        expectAt(f.page.find(0, QStringLiteral("Ch#")), 500, 1075, c.size);
        expectAt(f.page.find(0, QStringLiteral("1")), 500, 1500 + c.rowHeight, c.size);
        expectAt(f.page.find(0, QString::number(perBank)), 500, 1500 + perBank * c.rowHeight, c.size);
        expectAt(f.page.find(0, QStringLiteral("Channel Map of ") + f.map), 3000, 175, 12);
        // With one bank a page only the upper pair of rules is drawn, two per page.
        EXPECT_EQ(f.page.lines.size(), size_t(2 * c.banks)); // no lower half
    }
}

TEST(ChannelMapPrint, AnOddNumberOfPairedBanksEndsWithTheLastBankAlone)
{
    // 100 over 5 is 20 a bank, so banks pair as 1 - 2 and 3 - 4, and bank 5 stands alone on a last
    // page with channels 81 to 100 and only two rules.
    PrintFixture f(100, 5);
    ASSERT_TRUE(f.print(ChannelMapPrint::Scope::AllBanks));
    ASSERT_EQ(f.page.pages(), 3);
    EXPECT_EQ(f.bankItem(1), QStringLiteral("Banks 3 - 4"));
    EXPECT_EQ(f.bankItem(2), QStringLiteral("Bank 5"));
    EXPECT_EQ(f.channels(2).first(), QStringLiteral("81"));
    EXPECT_EQ(f.channels(2).last(), QStringLiteral("100"));
    int lastPageLines = 0;
    for (const auto &line : f.page.lines)
        lastPageLines += line.page == 2;
    EXPECT_EQ(lastPageLines, 2);
    EXPECT_TRUE(f.t.prompts.messages().isEmpty());
}

TEST(ChannelMapPrint, CurrentBankPrintsTheSelectedTabAndLeavesTheWindowWhereItWas)
{
    PrintFixture f(200, 10);
    // The tab index counts from 0, so tab 2 prints Bank 3, channels 41 to 60, placed from the top
    // row at 1700 as on a full printout.
    f.program.window.selectedBankTab = 2;
    RecordSet &records = f.program.stores().channelMapSource.Recordset();
    // Checks that printing leaves the record set at the position it found it in.
    records.setAbsolutePosition(47);
    ASSERT_TRUE(f.print(ChannelMapPrint::Scope::CurrentBank));
    EXPECT_EQ(f.page.pages(), 1);
    EXPECT_EQ(f.bankItem(0), QStringLiteral("Bank 3"));
    const QStringList printed = f.channels(0);
    ASSERT_EQ(printed.size(), 20);
    EXPECT_EQ(printed.first(), QStringLiteral("41"));
    EXPECT_EQ(printed.last(), QStringLiteral("60"));
    expectAt(f.page.find(0, QStringLiteral("41")), 500, 1700, 8);
    EXPECT_EQ(records.AbsolutePosition(), 47);
    // The busy pointer came on and went off again.
    int busy = 0;
    // A busy call with a nonzero number turns the pointer on and one with zero turns it off; the
    // sum must return to 0, and at least one of each is required below.
    for (const auto &c : f.t.prompts.calls())
        if (c.kind == ScriptedPrompts::Kind::Busy)
            busy += c.number ? 1 : -1;
    EXPECT_EQ(busy, 0);
    EXPECT_GE(f.t.prompts.count(ScriptedPrompts::Kind::Busy), 2);
}

TEST(ChannelMapPrint, RendersDelayLockoutAndModeAndToleratesEmptyOrOddValues)
{
    TestProgram t;
    const QString map = t.path(QStringLiteral("odd.map"));
    // A map from elsewhere: nothing guarantees its flags and modes.
    execOnStore(map,
                QStringLiteral("CREATE TABLE DefaultTable (Channel INTEGER, Frequency TEXT, DBA_Name TEXT, "
                               "City TEXT, Delay BOOLEAN, Lockout BOOLEAN, Mode SMALLINT)"));
    // Expected renderings: a flag of -1 or 1 prints ON, while 0 and NULL print OFF; modes 0 to 3
    // print Auto, AM, FM and WFM, and NULL, 7, -1 and the text 'x' all print N/A; row 7 has a NULL
    // name and city and must still print.
    execOnStore(map, QStringLiteral("INSERT INTO DefaultTable VALUES "
                                    "(1, '151.0', 'A', 'X', -1, 0, 0), (2, '152.0', 'B', 'X', NULL, -1, 1),"
                                    "(3, '153.0', 'C', 'X', 0, NULL, 2), (4, '154.0', 'D', 'X', 1, 0, 3),"
                                    "(5, '155.0', 'E', 'X', 0, 0, NULL), (6, '156.0', 'F', 'X', 0, 0, 7),"
                                    "(7, 'Empty', NULL, NULL, 0, 0, -1), (8, '158.0', 'G', 'X', 0, 0, 'x')"));
    // Eight channels in one bank is under 20, so the rows sit in the upper half at 1500 + k × 200.
    t.program.profile().NumberOfChannels = 8;
    t.program.profile().NumberOfBanks = 1;
    t.program.stores().channelMapSource.setDatabaseName(map);
    t.program.stores().channelMapSource.setRecordSource(QStringLiteral("DefaultTable"));
    t.program.stores().channelMapSource.Refresh();
    RecordingPage page;
    ChannelMapPrint composer(t.program.stores(), t.program.window, t.program.profile(), t.program.prompts(),
                             t.program.run());
    ASSERT_TRUE(composer.print(ChannelMapPrint::Scope::AllBanks, page, [&] { return page.newPage(); }));

    const QStringList delay = {"ON", "OFF", "OFF", "ON", "OFF", "OFF", "OFF", "OFF"};
    const QStringList lockout = {"OFF", "ON", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF"};
    const QStringList mode = {"Auto", "AM", "FM", "WFM", "N/A", "N/A", "N/A", "N/A"};
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        // Columns are told apart by x: delay at 8500, lockout at 9500 and mode at 10500.
        QStringList row(8);
        for (const auto &text : page.texts)
            if (std::abs(text.top - (1500 + k * 200)) < tolerance) {
                if (std::abs(text.x - 8500) < tolerance)
                    row[0] = text.text;
                if (std::abs(text.x - 9500) < tolerance)
                    row[1] = text.text;
                if (std::abs(text.x - 10500) < tolerance)
                    row[2] = text.text;
            }
        EXPECT_EQ(row[0], delay[k - 1]);
        EXPECT_EQ(row[1], lockout[k - 1]);
        EXPECT_EQ(row[2], mode[k - 1]);
    }
}

TEST(ChannelMapPrint, KeepsTwipPositionsOnAnyResolutionAndPaperSize)
{
    for (const int dpi : {300, 1200}) {
        SCOPED_TRACE(dpi);
        // A4 paper at two resolutions; positions in twips must match the letter layout apart from
        // those tied to the page width and height.
        PrintFixture f(200, 10, 8.27, 11.69, dpi); // A4
        ASSERT_TRUE(f.print(ChannelMapPrint::Scope::AllBanks));
        // The dpi cancels out, so the width is 8.27 × 1440 twips and the bank item is expected
        // 3000 twips in from it.
        const double width = 8.27 * dpi * 1440 / dpi;
        // The height is truncated to whole device pixels first, as RecordingPage does with its
        // height, so the expected half matches the page the composer measures.
        const double half = int(11.69 * dpi) * 1440.0 / dpi / 2;
        const auto *item = f.page.find(0, QStringLiteral("Banks 1 - 2"));
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->x, width - 3000, tolerance);
        expectAt(f.page.find(0, QStringLiteral("21")), 500, half + 200, 8);
        expectAt(f.page.find(0, QStringLiteral("Town 20")), 6200, 1500 + 20 * 200, 8);
    }
}

TEST(ChannelMapPrint, ABankLongerThanThePageGoesOnOverTheNextPage)
{
    // 300 channels in one bank print, like a bank of 100, at 6 points with 125-twip rows, which
    // run past the 15840-twip page, so the bank continues over three pages.
    PrintFixture f(300, 1); // 300 rows of 125 twips do not fit a letter page
    ASSERT_TRUE(f.print(ChannelMapPrint::Scope::CurrentBank));
    ASSERT_EQ(f.page.pages(), 3);
    QStringList all;
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(f.bankItem(p), QStringLiteral("Bank 1"));
        all += f.channels(p);
        // No text may start within one row height of the page bottom, so no row is cut off.
        for (const auto &text : f.page.onPage(p))
            EXPECT_LT(text.top, 15840 - 125) << text.text.toStdString();
    }
    ASSERT_EQ(all.size(), 300);
    EXPECT_EQ(all.last(), QStringLiteral("300"));
    // The second page repeats the headings at the top position in the same small size.
    expectAt(f.page.find(1, QStringLiteral("Ch#")), 500, 1075, 6);
}

TEST(ChannelMapPrint, APrinterThatFailsIsToldAndTheWindowStaysUsable)
{
    const QString printerError = QStringLiteral("Printer Error - Possibly Out Of Paper Or Not Turned On.");
    {
        PrintFixture f(200, 10);
        // begin fails before any page: the printer message is shown and commands must not stay
        // locked.
        f.page.failBegin = true;
        EXPECT_FALSE(f.print(ChannelMapPrint::Scope::AllBanks));
        EXPECT_EQ(f.t.prompts.messages(), QStringList{printerError});
        EXPECT_FALSE(f.program.window.commandsLocked);
    }
    {
        PrintFixture f(200, 10);
        // newPage fails on its second request, so pages 1 and 2 are drawn and the job stops there
        // with the printer message.
        f.page.failNewPageAfter = 2; // out of paper after the second sheet
        EXPECT_FALSE(f.print(ChannelMapPrint::Scope::AllBanks));
        EXPECT_EQ(f.t.prompts.messages(), QStringList{printerError});
        EXPECT_EQ(f.page.pages(), 2);
        EXPECT_EQ(f.bankItem(1), QStringLiteral("Banks 3 - 4"));
        // The message comes after the busy pointer is gone.
        const auto &calls = f.t.prompts.calls();
        EXPECT_EQ(calls.back().kind, ScriptedPrompts::Kind::Message);
        EXPECT_EQ(calls[calls.size() - 2].kind, ScriptedPrompts::Kind::Busy);
        EXPECT_EQ(calls[calls.size() - 2].number, 0);
    }
    {
        // No map open at all: the engine's error, explained on request.
        TestProgram t;
        // One No is scripted for the question that comes with the engine's error; allAnswersUsed
        // confirms it was asked.
        t.prompts.answer(UserPrompts::Answer::No);
        RecordingPage page;
        EXPECT_FALSE(ChannelMapPrint(t.program.stores(), t.program.window, t.program.profile(),
                                     t.program.prompts(), t.program.run())
                         .print(ChannelMapPrint::Scope::AllBanks, page, [&] { return page.newPage(); }));
        ASSERT_EQ(t.prompts.messageBoxes().size(), 1u);
        EXPECT_EQ(t.prompts.messageBoxes()[0].title, QStringLiteral("Print Error"));
        EXPECT_TRUE(t.prompts.allAnswersUsed());
    }
}

TEST(ChannelMapPrint, AnEndOfTheProgramStopsAllBanksAfterThePageBeingComposed)
{
    PrintFixture f(200, 10);
    f.t.prompts.atEvents(2, [&] { f.program.run().requestEnd(); }); // after the second page
    // Requesting an end does not make the print fail: it returns true with the pages composed so
    // far, shows no message and unlocks commands.
    EXPECT_TRUE(f.print(ChannelMapPrint::Scope::AllBanks));
    EXPECT_EQ(f.page.pages(), 2);
    EXPECT_EQ(f.bankItem(1), QStringLiteral("Banks 3 - 4"));
    EXPECT_TRUE(f.t.prompts.messages().isEmpty());
    EXPECT_FALSE(f.program.window.commandsLocked);
}

namespace {

// Runs a tool with up to 30 seconds to finish, expects exit code 0 (its stderr is shown otherwise)
// and returns its standard output decoded as UTF-8.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(ChannelMapPrint, WritesAPdfWhoseTextReadsBack)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils is installed by scripts/install-deps";
    PrintFixture f(200, 10);
    const QString pdf = f.t.path(QStringLiteral("map.pdf"));
    {
        // Letter paper, no margins and 600 dpi match RecordingPage's defaults, so the same twip
        // layout is expected; the writer's scope ends before the tools read the file.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        ChannelMapPrint composer(f.program.stores(), f.program.window, f.program.profile(),
                                 f.program.prompts(), f.program.run());
        ASSERT_TRUE(
            composer.print(ChannelMapPrint::Scope::AllBanks, writer, [&] { return writer.newPage(); }));
    }
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+5\\n")))) << info.toStdString();
    const QString text = run(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (int p = 0; p < 5; ++p)
        EXPECT_TRUE(text.contains(QStringLiteral("Banks %1 - %2").arg(2 * p + 1).arg(2 * p + 2))) << p;
    EXPECT_TRUE(text.contains(QStringLiteral("Channel Map of ") + f.map));
    // Channel 3 is a third channel with mode 3, so its row reads ON ON WFM; channel 200 has 200 %
    // 3 = 2 and 200 % 4 = 0, so OFF OFF Auto.
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("\\n\\s*3\\s+150\\.0003\\s+Station 3\\s+Town 3\\s+ON\\s+ON\\s+WFM"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("\\n\\s*200\\s+150\\.0200\\s+Station 200\\s+Town 200\\s+OFF\\s+OFF\\s+Auto"))));
    // Positions in points (1/20 of a twip's inverse): "Ch#" at x 500 twips = 25 pt.
    const QString boxes =
        run(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                        QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QRegularExpressionMatch heading =
        QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Ch#<")).match(boxes);
    ASSERT_TRUE(heading.hasMatch()) << boxes.left(2000).toStdString();
    // Bounding boxes are in points of 20 twips each; they are checked with wider margins than the
    // recording page's twip tolerance.
    EXPECT_NEAR(heading.captured(1).toDouble() * 20, 500, 40);
    EXPECT_NEAR(heading.captured(2).toDouble() * 20, 1075, 80);
}

TEST(ChannelMapPrint, APdfFileThatCannotBeWrittenIsNamedAndNothingIsComposed)
{
    PrintFixture f(200, 10);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = f.t.path(QStringLiteral("no/such/dir/map.pdf"));
    printer.setOutputFileName(pdf);
    // printTo is the preview's print path; the missing directory must produce one message naming
    // the file and no busy pointer, so nothing was composed.
    EXPECT_FALSE(ChannelMapPrintPreview::printTo(f.program, ChannelMapPrint::Scope::AllBanks, printer));
    ASSERT_EQ(f.t.prompts.messages().size(), 1);
    EXPECT_TRUE(
        f.t.prompts.messages()[0].startsWith(QStringLiteral("The PDF file ") + pdf + " cannot be written"))
        << f.t.prompts.messages()[0].toStdString();
    EXPECT_EQ(f.t.prompts.count(ScriptedPrompts::Kind::Busy), 0);

    // A writable one prints, through the same path the preview's print button takes.
    f.t.prompts.clear();
    // With the prompts cleared, the same printer given a writable name prints the current bank
    // into a file of more than 1000 bytes.
    printer.setOutputFileName(f.t.path(QStringLiteral("ok.pdf")));
    EXPECT_TRUE(ChannelMapPrintPreview::printTo(f.program, ChannelMapPrint::Scope::CurrentBank, printer));
    EXPECT_TRUE(f.t.prompts.messages().isEmpty());
    EXPECT_GT(QFileInfo(f.t.path(QStringLiteral("ok.pdf"))).size(), 1000);
}
