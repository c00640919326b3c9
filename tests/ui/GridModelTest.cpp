/*
 * Exercises the two table models behind the main window's grids directly, with no view. Each model
 * runs under QAbstractItemModelTester in fatal mode, so any inconsistency in rows, indexes or
 * signals aborts the test. A model reads from the shared stores and reflects a change only after
 * an explicit sync(). The tests check headers, cell text and raw values, when sync resets and when
 * it only emits dataChanged, which cells are editable in which mode, and how the channel grid
 * pages through banks.
 */
#include "WindowFixture.h"

#include "db/RecordSet.h"
#include "store/ChannelTableModel.h"
#include "store/StationTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Tester = QAbstractItemModelTester;

// Collects the horizontal header texts in column order.
QStringList headers(const QAbstractItemModel &model)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.headerData(c, Qt::Horizontal).toString();
    return out;
}

TEST(GridModel, StationGridReadsEveryRecordByPosition)
{
    WindowFixture f;
    StationTableModel model(f.program.stores(), f.program.prompts());
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    model.sync();

    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(
        headers(model),
        QString(
            "Frequency Callsign DBA_Name City County State Latitude Longitude Radio_Stat Class_Stat "
            "Priority Lockout Delay Mode Channel PLTone Spare1 Spare2 Spare3 Spare4 Spare5 Spare6 NumFreq")
            .split(' '));
    EXPECT_EQ(model.index(2, StationTableModel::Callsign).data().toString(), "WXJ39");
    EXPECT_EQ(model.index(4, StationTableModel::Channel).data().toString(), "5");
    EXPECT_EQ(model.index(0, StationTableModel::Priority).data().toString(), "False");
    // The display role shows "False" while RawValueRole keeps the stored bool.
    EXPECT_EQ(model.index(0, StationTableModel::Priority).data(StationTableModel::RawValueRole),
              QVariant(false));
    // No table of the layout has NumFreq: the column stays empty.
    EXPECT_EQ(model.index(0, StationTableModel::NumFreq).data().toString(), "");

    // A new record source resets; a write into the same rows only changes data.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // A different query string counts as a new source, so the next sync resets the model. Ordering
    // by frequency brings KC3 to row 0.
    f.program.stores().frequencySource.setRecordSource("SELECT * From DefaultTable Order by val(Frequency);");
    f.program.stores().frequencySource.Refresh();
    model.sync();
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(model.index(0, StationTableModel::Callsign).data().toString(), "KC3");
    execOnStore(f.stations, "UPDATE DefaultTable SET Callsign = 'NEW' WHERE Callsign = 'KC3'");
    f.program.stores().frequencySource.Refresh();
    model.sync();
    // Same source with a changed value: no further reset and exactly one dataChanged.
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(model.index(0, StationTableModel::Callsign).data().toString(), "NEW");
    // Deleting through the recordset drops the row count to four once the model syncs.
    f.program.stores().frequencySource.Recordset().MoveFirst();
    f.program.stores().frequencySource.Recordset().Delete();
    model.sync();
    EXPECT_EQ(model.rowCount(), 4);
}

TEST(GridModel, StationGridAcceptsEditsOnlyInEditMode)
{
    WindowFixture f;
    StationTableModel model(f.program.stores(), f.program.prompts());
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    model.sync();
    const QModelIndex city = model.index(1, StationTableModel::City);
    // Outside edit mode, cells can be dragged but not edited; edit mode reverses both flags.
    EXPECT_FALSE(model.flags(city) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(city) & Qt::ItemIsDragEnabled);

    f.program.stores().setEditingDatabase(true);
    EXPECT_TRUE(model.flags(city) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(city) & Qt::ItemIsDragEnabled);
    // Channel and NumFreq stay read-only even in edit mode.
    EXPECT_FALSE(model.flags(model.index(1, StationTableModel::Channel)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, StationTableModel::NumFreq)) & Qt::ItemIsEditable);

    EXPECT_TRUE(model.setData(city, "Waltham"));
    EXPECT_EQ(queryColumn(f.stations, "SELECT City FROM DefaultTable WHERE Callsign = 'KB2'"),
              QStringList{"Waltham"});
    // The engine's refusal is told and nothing changes.
    EXPECT_FALSE(model.setData(model.index(1, StationTableModel::Frequency), ""));
    EXPECT_EQ(f.t.prompts.messages().size(), 1);
    EXPECT_EQ(model.index(1, StationTableModel::Frequency).data().toString(), "155.4750");
}

TEST(GridModel, ChannelGridShowsThePageOfTheSelectedBank)
{
    // A scanner's channel and bank counts, the selected tab and page, and the expected first
    // channel and row count. For 500/10, tab 1, page 3: banks hold 50 channels, so bank 1 starts
    // at 51, and pages of 20 put page 3 at 51 + 40 = 91 with 10 rows.
    struct Case
    {
        int channels, banks, tab, page;
        int firstChannel, rows;
    };
    const Case cases[] = {
        {200, 10, 0, 1, 1, 20},
        {200, 10, 2, 1, 41, 20}, // P = 20: one page per bank
        {500, 10, 1, 3, 91, 10}, // P = 50: the last page shows ten
        {250, 10, 0, 2, 21, 5},  // P = 25: the second page shows five
        {100, 10, 3, 1, 31, 10}, // P = 10: the whole bank
        {1000, 5, 1, 1, 201, 1}, // the map ends after position 200
        // Refused banks leave the grid as it was: beyond the map's records,
        // and beyond the scanner's banks.
        {2000, 5, 1, 1, 201, 1},
        {200, 5, 7, 1, 201, 1},
    };
    WindowFixture f;
    ChannelTableModel model(f.program.stores(), f.program.window, f.program.profile(), f.program.prompts());
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    EXPECT_EQ(headers(model),
              QString("Channel Frequency DBA_Name City County State Latitude Longitude Radio_Stat Class_Stat "
                      "Priority Lockout Delay Mode Channel PLTone Spare1 Spare2 Spare3 Spare4 Spare5 Spare6")
                  .split(' '));
    // The cases run in order on one model, so each refused case is checked against the grid left
    // by the case before it: channel 201, one row.
    for (const Case &c : cases) {
        f.showPage(c.channels, c.banks, c.tab, c.page);
        model.sync();
        const std::string label = std::to_string(c.channels) + "/" + std::to_string(c.banks) + " tab " +
                                  std::to_string(c.tab) + " page " + std::to_string(c.page);
        ASSERT_EQ(model.rowCount(), c.rows) << label;
        EXPECT_EQ(model.index(0, ChannelTableModel::ChannelNumber).data().toInt(), c.firstChannel) << label;
        EXPECT_EQ(model.index(c.rows - 1, ChannelTableModel::Channel).data().toInt(),
                  c.firstChannel + c.rows - 1)
            << label;
        // positionOf gives the zero-based record position, one less than the channel number.
        EXPECT_EQ(model.positionOf(0), c.firstChannel - 1) << label;
        // In the fixture map, the first row of every page reads "Empty".
        EXPECT_EQ(model.index(0, ChannelTableModel::Frequency).data().toString(), "Empty") << label;
    }
}

TEST(GridModel, ChannelGridEditsFollowTheMapAndTheLockedColumn)
{
    WindowFixture f;
    // Tab 1 with 20 channels a bank shows channels 21 to 40, so row 2 is channel 23.
    f.showPage(200, 10, 1, 1);
    ChannelTableModel model(f.program.stores(), f.program.window, f.program.profile(), f.program.prompts());
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    model.sync();
    EXPECT_FALSE(model.flags(model.index(0, ChannelTableModel::ChannelNumber)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, ChannelTableModel::Channel)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(2, ChannelTableModel::DBA_Name), "Harbor"));
    EXPECT_EQ(queryColumn(f.map, "SELECT Channel FROM DefaultTable WHERE DBA_Name = 'Harbor'"),
              QStringList{"23"});

    f.program.window.channelGridEditable = false; // the reserved default map
    EXPECT_FALSE(model.flags(model.index(2, ChannelTableModel::DBA_Name)) & Qt::ItemIsEditable);
    // setData returns false once the grid is marked not editable.
    EXPECT_FALSE(model.setData(model.index(3, ChannelTableModel::DBA_Name), "Nope"));
}

} // namespace
