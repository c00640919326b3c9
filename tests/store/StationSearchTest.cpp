/*
 * Exercises the three station searches (by frequency, by a text field and by radio service code)
 * against a store made by createStationStore. Searching opens that store's DefaultTable in the
 * frequency data source and sets FreqRecordSource and the grid caption the way the window shows
 * them. Each search then sets the source's record source to its query and sets the caption and
 * count text. The shown method reads one column of the result in grid order. Some tests also open
 * the store file directly to check the indexes a search creates and the query plans that read
 * them.
 */
#include "StationStore.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "store/FrequencySearch.h"
#include "store/NameSearch.h"
#include "store/ServiceSearch.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Answer = UserPrompts::Answer;
using Kind = ScriptedPrompts::Kind;

// A frequency database open in the frequency data source as the window shows it.
struct Searching : TestProgram
{
    QString file = path("stations.mdb");

    explicit Searching(const QList<Station> &stations)
    {
        createStationStore(file, stations);
        // InstallPath points at the test data, where ServiceSearch finds its list of codes.
        // FreqRecordSource is the base table every search starts from.
        program.preferences().InstallPath = QStringLiteral(DIALOOM_TEST_DATA "/");
        program.stores().frequencySource.setDatabaseName(file);
        program.stores().frequencySource.setRecordSource(QStringLiteral("DefaultTable"));
        program.stores().frequencySource.Refresh();
        program.stores().FreqRecordSource = QStringLiteral("DefaultTable");
        program.window.databaseGridCaption = file;
    }

    RecordSet &records() { return program.stores().frequencySource.Recordset(); }
    // A column of the shown result, top to bottom.
    QStringList shown(const QString &field = QStringLiteral("Frequency"))
    {
        QStringList values;
        const int ordinal = records().fieldOrdinal(field);
        // Values are read by row index and field ordinal for each of the RecordCount rows.
        for (int i = 0; i < records().RecordCount(); ++i)
            values << records().valueAt(i, ordinal).toString();
        return values;
    }
};

// Frequencies are stored as text in several forms (a leading zero, trailing zeroes or none), so
// numeric comparison can be told apart from text comparison. As numbers they are 154.43, 155.475,
// 162.55, 50, 453.2, 160 and 150. The last field is the radio service code.
QList<Station> bandStations()
{
    return {
        {"154.4300", "KA1", "Avon Fire", "Boston", "Suffolk", "MA", "PF"},
        {"0155.4750", "KB2", "Avon Police", "Newton", "Middlesex", "MA", "PP"},
        {"162.5500", "WXJ39", "Weather", "Worcester", "Worcester", "MA", "WX"},
        {"50.0", "KC3", "Club", "Princeton", "Mercer", "NJ", "HA"},
        {"453.2000", "KD4", "Works", "Salem", "Essex", "MA", "PW"},
        {"160", "KE5", "Rail", "Albany", "Albany", "NY", "LR"},
        {"150", "KF6", "Ferry", "Salem", "Essex", "MA", "MA"},
    };
}

} // namespace

// Choosing an option disables boxes 1 to 4 and enables its own; box 5, the
// upper bound of "between", keeps its state throughout.
TEST(FrequencySearch, EachOptionEnablesItsOwnBox)
{
    TestProgram t;
    FrequencySearch search(t.program.stores(), t.program.window, t.program.preferences(),
                           t.program.prompts());
    // One character per box, its digit when enabled and '-' otherwise. With Match chosen, boxes 1
    // and 5 are on, giving "1---5".
    const auto enabled = [&] {
        QString boxes;
        for (int box = 1; box <= FrequencySearch::boxCount; ++box)
            boxes += search.boxEnabled(box) ? QChar(u'0' + box) : u'-';
        return boxes;
    };
    // A new search starts on all frequencies with only box 5 enabled.
    EXPECT_EQ(search.option(), FrequencySearch::AllFrequencies);
    EXPECT_EQ(enabled(), "----5");
    const std::pair<int, const char *> cases[] = {
        {FrequencySearch::Between, "---45"},        {FrequencySearch::Match, "1---5"},
        {FrequencySearch::Below, "-2--5"},          {FrequencySearch::Above, "--3-5"},
        {FrequencySearch::AllFrequencies, "----5"},
    };
    for (const auto &[option, boxes] : cases) {
        search.chooseOption(option);
        EXPECT_EQ(search.option(), option);
        EXPECT_EQ(enabled(), boxes) << FrequencySearch::optionCaption(option).toStdString();
    }
}

// Every option on one database: the record source set, the grid caption, the
// stations found and the count text.
TEST(FrequencySearch, EveryOptionFindsItsStationsUnderItsCaption)
{
    Searching t(bandStations());
    struct Case
    {
        int option;
        QString box1to5[5];
        QString recordSource, caption, found, count;
    };
    // The seven stations in table order, which every result below keeps.
    const QString all = "154.4300,0155.4750,162.5500,50.0,453.2000,160,150";
    // A case with an empty recordSource leaves the query unchecked, and boxes a case does not list
    // are empty strings. Between 150 and 160 keeps 154.43, 155.475, 160 and 150 but not 162.55.
    const Case cases[] = {
        {FrequencySearch::AllFrequencies, {}, "DefaultTable", t.file, all, "7 Records Found"},
        // Numeric comparison: the stored text's leading and trailing zeroes do not matter.
        {FrequencySearch::Match,
         {"162.55"},
         "SELECT DISTINCTROW * From DefaultTable WHERE val([DefaultTable]![Frequency]) = 162.55;",
         "Stations with frequency = 162.55",
         "162.5500",
         "1 Records Found"},
        {FrequencySearch::Match,
         {"155.475"},
         "",
         "Stations with frequency = 155.475",
         "0155.4750",
         "1 Records Found"},
        {FrequencySearch::Below,
         {"", "150"},
         "SELECT DISTINCTROW * From DefaultTable WHERE val([DefaultTable]![Frequency]) < 150;",
         "Stations with frequency < 150",
         "50.0",
         "1 Records Found"},
        {FrequencySearch::Above,
         {"", "", "160"},
         "SELECT DISTINCTROW * From DefaultTable WHERE val([DefaultTable]![Frequency]) > 160;",
         "Stations with frequency > 160",
         "162.5500,453.2000",
         "2 Records Found"},
        // Both bounds belong to the range.
        {FrequencySearch::Between,
         {"", "", "", "150", "160"},
         "SELECT DISTINCTROW * From DefaultTable WHERE (val([DefaultTable]![Frequency]) >= 150) and "
         "(val([DefaultTable]![Frequency]) <= 160);",
         "Stations with frequency between 150 and 160",
         "154.4300,0155.4750,160,150",
         "4 Records Found"},
        {FrequencySearch::Between,
         {"", "", "", "160", "150"},
         "",
         "Stations with frequency between 160 and 150",
         "",
         "No Matching Records Where Found"},
        // A box that holds no number searches for 0; the caption keeps what was typed.
        {FrequencySearch::Match,
         {"abc"},
         "SELECT DISTINCTROW * From DefaultTable WHERE val([DefaultTable]![Frequency]) = 0;",
         "Stations with frequency = abc",
         "",
         "No Matching Records Found"},
        // Blanks inside a number are skipped, as val does.
        {FrequencySearch::Match,
         {" 4 53.2e0"},
         "",
         "Stations with frequency =  4 53.2e0",
         "453.2000",
         "1 Records Found"},
        {FrequencySearch::Below, {"", ""}, "", "Stations with frequency < ", "", "No Matching Records Found"},
    };
    for (const Case &c : cases) {
        // A fresh FrequencySearch per case means no option or box text carries over, while all
        // cases share the one open store.
        FrequencySearch search(t.program.stores(), t.program.window, t.program.preferences(),
                               t.program.prompts());
        search.chooseOption(c.option);
        for (int box = 1; box <= 5; ++box)
            search.setBoxText(box, c.box1to5[box - 1]);
        // The query is printed with any failure in this pass.
        SCOPED_TRACE(search.query().recordSource.toStdString());
        ASSERT_TRUE(search.search());
        if (!c.recordSource.isEmpty()) {
            EXPECT_EQ(t.program.stores().frequencySource.RecordSource(), c.recordSource);
        }
        EXPECT_EQ(t.program.window.databaseGridCaption, c.caption);
        EXPECT_EQ(t.shown().join(','), c.found);
        EXPECT_EQ(search.countText(), c.count);
        // The cursor is checked at the first record only when something was found.
        if (!c.found.isEmpty()) {
            EXPECT_EQ(t.records().AbsolutePosition(), 0);
        }
        // Every search starts from the whole table.
        EXPECT_EQ(t.program.stores().FreqRecordSource, "DefaultTable");
    }
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

// Stored frequencies that are empty or no number make no search fail: they
// count as 0, as val reads them; a missing frequency matches nothing.
TEST(FrequencySearch, EmptyAndNonNumericFrequenciesDoNotFailASearch)
{
    // Each station has only a Frequency, and the third has none. val reads a leading number: "
    // 162.55 " and "162.55 MHz" give 162.55, "Empty" and "abc" give 0, and "1,5" stops at the
    // comma and gives 1.
    Searching t({{"Empty"}, {"abc"}, {}, {" 162.55 "}, {"162.55 MHz"}, {"1,5"}});
    FrequencySearch search(t.program.stores(), t.program.window, t.program.preferences(),
                           t.program.prompts());
    search.chooseOption(FrequencySearch::Match);
    search.setBoxText(1, "162.55");
    ASSERT_TRUE(search.search());
    EXPECT_EQ(t.shown().join('|'), " 162.55 |162.55 MHz");
    search.setBoxText(1, "0");
    ASSERT_TRUE(search.search());
    EXPECT_EQ(t.shown().join('|'), "Empty|abc");
    search.chooseOption(FrequencySearch::Below);
    search.setBoxText(2, "2");
    ASSERT_TRUE(search.search());
    // Below 2 finds the values 0, 0 and 1, and the missing frequency is still not found.
    EXPECT_EQ(t.shown().join('|'), "Empty|abc|1,5");
    EXPECT_EQ(search.countText(), "3 Records Found");
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

// The first search by value indexes the file's frequencies, once, in a
// progress window; later searches use the index made.
TEST(FrequencySearch, FirstSearchIndexesTheFileOnceWithProgressShown)
{
    Searching t(bandStations());
    const auto indexes = [&] {
        return queryColumn(t.file,
                           "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite%'");
    };
    const auto progressWindows = [&] {
        int shown = 0;
        for (const ScriptedPrompts::Call &c : t.prompts.calls())
            shown += c.kind == Kind::Progress && c.message.title == "Indexing Frequencies" &&
                     !c.filter.endsWith("..");
        return shown;
    };
    FrequencySearch search(t.program.stores(), t.program.window, t.program.preferences(),
                           t.program.prompts());
    // All frequencies runs on the plain table, so no index is made yet.
    ASSERT_TRUE(search.search()); // all frequencies: nothing to index for
    EXPECT_TRUE(indexes().isEmpty());

    search.chooseOption(FrequencySearch::Match);
    search.setBoxText(1, "162.55");
    ASSERT_TRUE(search.search());
    // The Match search created one index over the frequency values.
    EXPECT_EQ(indexes(), QStringList{"DefaultTable_Frequency_value"});
    EXPECT_EQ(progressWindows(), 1);
    EXPECT_EQ(t.shown().join(','), "162.5500");

    search.chooseOption(FrequencySearch::Between);
    search.setBoxText(4, "150");
    search.setBoxText(5, "160");
    ASSERT_TRUE(search.search());
    EXPECT_EQ(t.shown().join(','), "154.4300,0155.4750,160,150");
    // The Between search used the existing index, so the count of indexing windows stays at one.
    EXPECT_EQ(progressWindows(), 1);
    EXPECT_EQ(t.prompts.count(Kind::Progress), 2); // shown and closed
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

// A file that cannot take the index (here a table holds its name) is
// searched without it, with the same results and no complaint.
TEST(FrequencySearch, FileThatCannotTakeTheIndexIsSearchedWithoutIt)
{
    Searching t(bandStations());
    // SQLite tables and indexes share one namespace, so this table makes creating an index of that
    // name fail.
    execOnStore(t.file, "CREATE TABLE DefaultTable_Frequency_value (Note TEXT)");
    FrequencySearch search(t.program.stores(), t.program.window, t.program.preferences(),
                           t.program.prompts());
    search.chooseOption(FrequencySearch::Between);
    search.setBoxText(4, "150");
    search.setBoxText(5, "160");
    ASSERT_TRUE(search.search());
    EXPECT_EQ(t.shown().join(','), "154.4300,0155.4750,160,150");
    EXPECT_EQ(search.countText(), "4 Records Found");
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

// An engine failure asks the dialog's question; the grid, its record source
// and its caption stay as they were.
TEST(FrequencySearch, EngineFailureAsksAboutTheErrorAndKeepsTheGrid)
{
    Searching t(bandStations());
    FrequencySearch search(t.program.stores(), t.program.window, t.program.preferences(),
                           t.program.prompts());
    search.chooseOption(FrequencySearch::Above);
    search.setBoxText(3, "400");
    // A good search runs first, so there is a result for the failure to keep.
    ASSERT_TRUE(search.search());
    const QString source = t.program.stores().frequencySource.RecordSource();

    // Naming a missing table as the base makes the next query fail in the engine.
    t.program.stores().FreqRecordSource = "Gone";
    search.setBoxText(3, "100");
    // Yes asks to know more about the error, which shows as one Explain call.
    t.prompts.answer(Answer::Yes);
    EXPECT_FALSE(search.search());
    const auto boxes = t.prompts.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Search Error");
    EXPECT_EQ(boxes[0].buttons, UserPrompts::Buttons::YesNo);
    EXPECT_EQ(boxes[0].text,
              "An error occurred while searching the frequency database. There might have been an empty or "
              "non-numeric frequency in your database or you might have entered an invalid search criteria. "
              "These must be corrected or deleted. Do you want to know more about this error?");
    ASSERT_EQ(t.prompts.count(Kind::Explain), 1);
    EXPECT_EQ(t.prompts.calls().back().number, 3078);
    // Record source, rows, caption and count all still show the earlier > 400 search.
    EXPECT_EQ(t.program.stores().frequencySource.RecordSource(), source);
    EXPECT_EQ(t.shown().join(','), "453.2000");
    EXPECT_EQ(t.program.window.databaseGridCaption, "Stations with frequency > 400");
    EXPECT_EQ(search.countText(), "1 Records Found");
}

TEST(StationSearch, CancelShowsTheWholeTableAgain)
{
    Searching t(bandStations());
    t.program.preferences().ScreenMode = 0;
    FrequencySearch search(t.program.stores(), t.program.window, t.program.preferences(),
                           t.program.prompts());
    search.chooseOption(FrequencySearch::Above);
    search.setBoxText(3, "160");
    ASSERT_TRUE(search.search());
    ASSERT_EQ(t.records().RecordCount(), 2);

    // Cancel goes back to the base table, with a caption naming the file and the cursor on the
    // first of the seven records.
    ASSERT_TRUE(search.cancel());
    EXPECT_EQ(t.program.stores().frequencySource.RecordSource(), "DefaultTable");
    EXPECT_EQ(t.program.stores().FreqRecordSource, "DefaultTable");
    EXPECT_EQ(t.program.window.databaseGridCaption, "Frequency Database of " + t.file);
    EXPECT_EQ(t.records().RecordCount(), 7);
    EXPECT_EQ(t.records().AbsolutePosition(), 0);
}

// While a long command holds the window nothing here may replace the record
// set it walks; in edit mode there is nothing to transfer into.
TEST(StationSearch, RefusesWhileTheWindowIsLockedAndTransfersOnlyOutsideEditMode)
{
    Searching t(bandStations());
    int transfers = 0;
    NameSearch search(t.program.stores(), t.program.window, t.program.preferences(), t.program.prompts());
    // transferRecords is replaced by a counter, so the test sees whether transfer reached it.
    search.transferRecords = [&] { ++transfers; };
    search.setSearchString("Works");

    // While commands are locked, every entry point refuses and the record source stays the whole
    // table.
    t.program.window.commandsLocked = true;
    EXPECT_FALSE(search.available());
    EXPECT_FALSE(search.transferEnabled());
    EXPECT_FALSE(search.search());
    EXPECT_FALSE(search.cancel());
    search.transfer();
    EXPECT_EQ(t.program.stores().frequencySource.RecordSource(), "DefaultTable");
    EXPECT_EQ(transfers, 0);

    t.program.window.commandsLocked = false;
    // Edit mode allows searching but not transfer.
    t.program.stores().setEditingDatabase(true);
    EXPECT_TRUE(search.available());
    EXPECT_FALSE(search.transferEnabled());
    search.transfer();
    EXPECT_EQ(transfers, 0);

    t.program.stores().setEditingDatabase(false);
    ASSERT_TRUE(search.transferEnabled());
    search.transfer();
    EXPECT_EQ(transfers, 1);
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST(NameSearch, CaptionsFollowTheSearchField)
{
    TestProgram t;
    // The field name is read from SearchField when the search is built, and loadField reads it
    // again after it changes.
    t.program.stores().SearchField = "County";
    NameSearch search(t.program.stores(), t.program.window, t.program.preferences(), t.program.prompts());
    EXPECT_EQ(search.frameCaption(), "Search By County");
    EXPECT_EQ(search.optionCaption(NameSearch::Exactly), "County matches exactly");
    EXPECT_EQ(search.optionCaption(NameSearch::Contains), "County contains");
    EXPECT_EQ(search.optionCaption(NameSearch::StartsWith), "County starts with");
    EXPECT_EQ(search.optionCaption(NameSearch::All), "All");
    EXPECT_EQ(search.option(), NameSearch::Exactly);
    t.program.stores().SearchField = "State";
    search.loadField();
    EXPECT_EQ(search.optionCaption(NameSearch::Contains), "State contains");
}

// Every option and field, with the texts a user types: quotes, the store's
// own wildcards and those of the engine underneath.
TEST(NameSearch, EveryOptionFindsWhatWasTypedAndNothingElse)
{
    // Frequency holds only 1 to 8, used as row ids in the expected results. Row 3 has an empty
    // County.
    Searching t({
        {"1", "", "O'Hare Airport", "Chicago", "Cook", "IL"},
        {"2", "", "Ohare Taxi", "Chicago", "Cook", "IL"},
        {"3", "", "100% Towing", "Boston", "", "MA"},
        {"4", "", "100 Percent Radio", "Bos'ton", "Suffolk", "MA"},
        {"5", "", "A_B Radio", "Salem", "Essex", "MA"},
        {"6", "", "AxB Radio", "Salem", "Essex", "ma"},
        {"7", "", "boston fire", "Boston", "Suffolk", "MA"},
        {"8", "", "Boston Fire", "Boston", "Suffolk", "MA"},
    });
    struct Case
    {
        const char *field;
        int option;
        QString text, caption, found;
        QString recordSource = {};
    };
    // Some worked results: Contains "hare" finds both O'Hare and Ohare. State = MA also finds row
    // 6's lower-case ma. Row 3 is left out of the County cases because its County is empty. All
    // ignores the typed Cook and shows the whole table.
    const Case cases[] = {
        // The engine compares text without case.
        {"DBA_Name", NameSearch::Exactly, "boston FIRE", "Stations with DBA_Name = boston FIRE", "7,8",
         "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![DBA_Name] = 'boston FIRE'));"},
        // A quote is searched for, not taken as the end of the text.
        {"DBA_Name", NameSearch::Exactly, "O'Hare Airport", "Stations with DBA_Name = O'Hare Airport", "1",
         "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![DBA_Name] = 'O''Hare Airport'));"},
        {"DBA_Name", NameSearch::Contains, "O'Hare", "Stations with DBA_Name containing O'Hare", "1",
         "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![DBA_Name] Like '*O''Hare*'));"},
        {"DBA_Name", NameSearch::Contains, "hare", "Stations with DBA_Name containing hare", "1,2"},
        {"DBA_Name", NameSearch::StartsWith, "bos", "Stations with DBA_Name beginning with bos", "7,8",
         "Select * From DefaultTable WHERE (([DefaultTable]![DBA_Name] Like 'bos*'));"},
        // Nothing typed can widen the query.
        {"DBA_Name", NameSearch::Exactly, "x' OR 'a'='a", "Stations with DBA_Name = x' OR 'a'='a", ""},
        {"DBA_Name", NameSearch::Contains, "') OR (1=1", "Stations with DBA_Name containing ') OR (1=1", ""},
        // "%" and "_" are plain characters; "*" is the store's wildcard.
        {"DBA_Name", NameSearch::Contains, "%", "Stations with DBA_Name containing %", "3"},
        {"DBA_Name", NameSearch::Contains, "A_B", "Stations with DBA_Name containing A_B", "5"},
        {"DBA_Name", NameSearch::Contains, "0*Radio", "Stations with DBA_Name containing 0*Radio", "4"},
        {"City", NameSearch::StartsWith, "Bos'", "Stations with City beginning with Bos'", "4"},
        {"State", NameSearch::Exactly, "MA", "Stations with State = MA", "3,4,5,6,7,8"},
        // An empty text matches every row whose field has a value.
        {"County", NameSearch::Contains, "", "Stations with County containing ", "1,2,4,5,6,7,8"},
        {"County", NameSearch::StartsWith, "", "Stations with County beginning with ", "1,2,4,5,6,7,8"},
        {"County", NameSearch::All, "Cook", t.file, "1,2,3,4,5,6,7,8", "DefaultTable"},
    };
    for (const Case &c : cases) {
        t.program.stores().SearchField = c.field;
        NameSearch search(t.program.stores(), t.program.window, t.program.preferences(), t.program.prompts());
        search.chooseOption(c.option);
        search.setSearchString(c.text);
        SCOPED_TRACE(search.query().recordSource.toStdString());
        ASSERT_TRUE(search.search());
        if (!c.recordSource.isEmpty()) {
            EXPECT_EQ(t.program.stores().frequencySource.RecordSource(), c.recordSource);
        }
        EXPECT_EQ(t.program.window.databaseGridCaption, c.caption);
        EXPECT_EQ(t.shown().join(','), c.found);
        // The expected count comes from the list, where n commas mean n + 1 records.
        const int found = c.found.isEmpty() ? 0 : int(c.found.count(',')) + 1;
        EXPECT_EQ(search.countText(),
                  found ? QString::number(found) + " Records Found" : QString("No Matching Records Found"));
    }
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

// "Matches exactly" and "starts with" index their field on first use and
// read the index; whatever is typed, they find what the same search finds on
// a file that cannot take the index (a table there holds its name).
TEST(NameSearch, ExactAndStartSearchesReadTheFieldsIndexAndFindTheSame)
{
    const QList<Station> stations = {
        {"1", "", "O'Hare Airport", "Chicago", "Cook", "IL"},
        {"2", "", "100% Towing", "Boston", "", "MA"},
        {"3", "", "100 Percent Radio", "Bos'ton", "Suffolk", "MA"},
        {"4", "", "A_B Radio", "Salem", "Essex", "MA"},
        {"5", "", "AxB Radio", "Salem", "Essex", "ma"},
        {"6", "", "boston fire", "Boston", "Suffolk", "MA"},
        {"7", "", "Boston Fire", "Boston", "Suffolk", "MA"},
        {"8", "", "[ab] Radio", "Bath", "Sagadahoc", "ME"},
        {"9", "", "1# Club", "Bath", "Sagadahoc", "ME"},
        {"10", "", "12 Club", "Bath", "Sagadahoc", "ME"},
    };
    // The same stations go into two files. The plain file gets tables named after the two text
    // indexes, so those indexes cannot be created there.
    Searching indexed(stations);
    Searching plain(stations);
    for (const char *field : {"DBA_Name", "City"})
        execOnStore(plain.file, QStringLiteral("CREATE TABLE DefaultTable_%1_text (Note TEXT)").arg(field));
    // Some worked patterns: "a?b" takes any one character between a and b, so A_B and AxB. "1#"
    // needs a digit after 1, so 100%, 100 and 12 but not "1# Club". "[ab]" matches a leading a or
    // b, not the literal "[ab] Radio". "*Radio" finds every name containing Radio. "100%" finds
    // only row 2, so % is literal.
    const struct
    {
        const char *field;
        int option;
        QString text, found;
    } cases[] = {
        {"DBA_Name", NameSearch::StartsWith, "100%", "2"},
        {"DBA_Name", NameSearch::StartsWith, "A_", "4"},
        {"DBA_Name", NameSearch::StartsWith, "a?b", "4,5"},
        {"DBA_Name", NameSearch::StartsWith, "1#", "2,3,10"},    // "#" stands for a digit
        {"DBA_Name", NameSearch::StartsWith, "[ab]", "4,5,6,7"}, // a list of characters
        {"DBA_Name", NameSearch::StartsWith, "O'H", "1"},
        {"DBA_Name", NameSearch::StartsWith, "BOSTON f", "6,7"},
        {"DBA_Name", NameSearch::StartsWith, "*Radio", "3,4,5,8"},
        {"DBA_Name", NameSearch::Exactly, "boston FIRE", "6,7"},
        {"DBA_Name", NameSearch::Exactly, "100%", ""},
        {"City", NameSearch::StartsWith, "bos'", "3"},
        {"City", NameSearch::Exactly, "SALEM", "4,5"},
    };
    for (const auto &c : cases) {
        QStringList found;
        // Each case runs on both files, and both results must equal the same expected list.
        for (Searching *t : {&indexed, &plain}) {
            t->program.stores().SearchField = c.field;
            NameSearch search(t->program.stores(), t->program.window, t->program.preferences(),
                              t->program.prompts());
            search.chooseOption(c.option);
            search.setSearchString(c.text);
            ASSERT_TRUE(search.search());
            found << t->shown("Frequency").join(',');
        }
        EXPECT_EQ(found[0], c.found) << c.field << " " << c.text.toStdString();
        EXPECT_EQ(found[1], c.found) << c.field << " " << c.text.toStdString();
    }
    const auto indexes = [](const QString &file) {
        return queryColumn(file, "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
    };
    EXPECT_EQ(indexes(indexed.file), (QStringList{"DefaultTable_City_text", "DefaultTable_DBA_Name_text"}));
    EXPECT_TRUE(indexes(plain.file).isEmpty());
    // Two fields were indexed, each with one window shown and closed, making four progress calls.
    // Repeated searches on the same field added none.
    EXPECT_EQ(indexed.prompts.count(Kind::Progress), 4); // each field's window shown and closed once

    // The engine reads the index for both kinds of search.
    sqlite3 *db = nullptr;
    // The store is opened directly to ask the engine for its query plans.
    ASSERT_EQ(sqlite3_open(indexed.file.toUtf8().constData(), &db), SQLITE_OK);
    for (const char *where : {"\"DBA_Name\" LIKE 'Bos%'", "\"DBA_Name\" LIKE 'A\\_%' ESCAPE '\\'",
                              "\"City\" = 'SALEM' COLLATE NOCASE"}) {
        sqlite3_stmt *plan = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(
                      db,
                      (QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid FROM \"DefaultTable\" WHERE ") +
                       where + QStringLiteral(" ORDER BY rowid"))
                          .toUtf8()
                          .constData(),
                      -1, &plan, nullptr),
                  SQLITE_OK);
        QString details;
        // Column 3 of each EXPLAIN QUERY PLAN row is its detail text. All rows are joined, so any
        // step that reads the index is found.
        while (sqlite3_step(plan) == SQLITE_ROW)
            details +=
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3))) + " / ";
        sqlite3_finalize(plan);
        EXPECT_TRUE(details.contains("USING COVERING INDEX")) << where << ": " << details.toStdString();
    }
    sqlite3_close(db);
}

TEST(ServiceSearch, FindsTheStationsOfTheSelectedCode)
{
    Searching t(bandStations());
    ServiceSearch search(t.program.stores(), t.program.window, t.program.preferences(), t.program.prompts());
    // The code list opens from the install path, with the description in its first column and the
    // code in its second.
    ASSERT_TRUE(search.openCodes());
    RecordSet &codes = search.codes().Recordset();
    ASSERT_GT(codes.RecordCount(), 10);
    EXPECT_EQ(codes.AbsolutePosition(), 0);
    EXPECT_EQ(codes.fieldName(0), "Description");
    EXPECT_EQ(codes.fieldName(1), "Code");
    // The PF row is found by its value rather than by a fixed row number.
    int fire = -1;
    for (int row = 0; row < codes.RecordCount(); ++row)
        if (codes.valueAt(row, 1).toString() == "PF")
            fire = row;
    ASSERT_GE(fire, 0);

    search.selectRow(fire);
    ASSERT_TRUE(search.search());
    EXPECT_EQ(search.ServiceCode(), "PF");
    EXPECT_EQ(t.program.stores().frequencySource.RecordSource(),
              "SELECT DISTINCTROW * From DefaultTable WHERE (([DefaultTable]![Radio_Stat]='PF'));");
    EXPECT_EQ(t.program.window.databaseGridCaption, "Stations with Service Code = PF");
    // PF belongs only to the first station, 154.4300.
    EXPECT_EQ(t.shown().join(','), "154.4300");
    EXPECT_EQ(search.countText(), "1 Records Found");

    // A code no station has.
    for (int row = 0; row < codes.RecordCount(); ++row)
        if (codes.valueAt(row, 1).toString() == "ZA")
            search.selectRow(row);
    // ZA is expected to be in the list but held by no station.
    ASSERT_TRUE(search.search());
    EXPECT_EQ(t.records().RecordCount(), 0);
    EXPECT_EQ(search.countText(), "No Matching Records Found");
    EXPECT_TRUE(t.prompts.messages().isEmpty());
}

TEST(ServiceSearch, MissingListIsReportedAndNothingIsSearched)
{
    Searching t(bandStations());
    // A directory that does not exist, so the code list cannot open.
    t.program.preferences().InstallPath = t.path("nowhere/");
    ServiceSearch search(t.program.stores(), t.program.window, t.program.preferences(), t.program.prompts());
    // No declines the explanation offered with the error.
    t.prompts.answer(Answer::No);
    EXPECT_FALSE(search.openCodes());
    EXPECT_EQ(
        t.prompts.messages(),
        QStringList{"An error occurred while opening the list of radio service codes. Do you want to know "
                    "more about this error?"});
    t.prompts.clear();
    // With no code selected, search refuses before the record source is touched.
    EXPECT_FALSE(search.search());
    EXPECT_EQ(t.prompts.messages(), QStringList{"Select a radio service first."});
    EXPECT_EQ(t.program.stores().frequencySource.RecordSource(), "DefaultTable");
}
