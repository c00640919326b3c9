#include "WindowFixture.h"

#include "base/Coordinates.h"
#include "db/RecordSet.h"
#include "ui/MainWindow.h"
#include "ui/NearPlotView.h"
#include "ui/OtherService.h"
#include "ui/SearchByFreq.h"
#include "ui/SearchByName.h"
#include "ui/SearchNear.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class SearchDialogTest : public ::testing::Test
{
protected:
    SearchDialogTest()
    {
        f.program.preferences().InstallPath = QStringLiteral(DIALOOM_TEST_DATA "/");
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void choose(const char *entry) { window.findChild<QAction *>(entry)->trigger(); }
    template <typename T = SearchDialog> QList<T *> open() { return window.findChildren<T *>(); }
    template <typename T = QWidget> static T *child(QWidget *dialog, const char *name)
    {
        T *w = dialog->findChild<T *>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    // On the button's left edge: an option button takes clicks on its circle and caption only.
    static void click(QWidget *dialog, const char *button)
    {
        QWidget *w = child(dialog, button);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
    }
    static void type(QWidget *dialog, const char *box, const QString &text)
    {
        auto *edit = child<QLineEdit>(dialog, box);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QString gridCaption() { return window.findChild<QLabel *>("FrequencyDbaseCaption")->text(); }
    int gridRows() { return window.findChild<QTableView *>("FrequencyDbase")->model()->rowCount(); }

    WindowFixture f;
    MainWindow window{f.program};
};

} // namespace

// Modeless, floating over the main window as its transient dialog; a second
// menu choice brings the same dialog forward, and after "Done" a new one opens.
TEST_F(SearchDialogTest, MenuShowsOneModelessDialogAboveTheMainWindow)
{
    choose("mnu_byfreq");
    ASSERT_EQ(open<SearchByFreq>().size(), 1);
    QPointer<SearchByFreq> dialog = open<SearchByFreq>().front();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->parentWidget(), &window);
    EXPECT_EQ(dialog->windowType(), Qt::Dialog);
    EXPECT_EQ(dialog->windowTitle(), "Search By Frequency");
    EXPECT_EQ(dialog->findChild<QGroupBox *>()->title(), " Search By Frequency ");
    EXPECT_TRUE(window.menuBar()->isEnabled());

    dialog->lower();
    window.activateWindow();
    choose("mnu_byfreq");
    EXPECT_EQ(open<SearchByFreq>().size(), 1);
    EXPECT_TRUE(dialog->isVisible());

    click(dialog, "Done");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    choose("mnu_byfreq");
    EXPECT_EQ(open<SearchByFreq>().size(), 1);

    choose("mnu_other");
    choose("mnu_ByCity");
    EXPECT_EQ(open().size(), 3);
    EXPECT_EQ(open<OtherService>().front()->windowTitle(), "Service Codes");
    EXPECT_EQ(open<SearchByName>().front()->windowTitle(), "SEARCH");
}

// The options and boxes are bound to the search: the option's box enables,
// what is typed is searched, the grid and the count label show the result.
TEST_F(SearchDialogTest, FrequencyDialogSearchesWhatTheBoxesHold)
{
    choose("mnu_byfreq");
    SearchByFreq *dialog = open<SearchByFreq>().front();
    const auto enabledBoxes = [&] {
        QString boxes;
        for (int box = 1; box <= 5; ++box)
            boxes += child(dialog, qPrintable(QString("InBox%1").arg(box)))->isEnabled() ? QChar(u'0' + box)
                                                                                         : u'-';
        return boxes;
    };
    EXPECT_TRUE(child<QRadioButton>(dialog, "Option0")->isChecked());
    EXPECT_EQ(enabledBoxes(), "----5");
    click(dialog, "Option4");
    EXPECT_EQ(enabledBoxes(), "---45");
    type(dialog, "InBox4", "150");
    type(dialog, "InBox5", "160");
    click(dialog, "Search");
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(gridCaption(), "Stations with frequency between 150 and 160");
    EXPECT_EQ(child<QLabel>(dialog, "Count")->text(), "2 Records Found");

    click(dialog, "Option1");
    EXPECT_EQ(enabledBoxes(), "1---5");
    type(dialog, "InBox1", "162.55");
    QTest::keyClick(child(dialog, "InBox1"), Qt::Key_Return); // "Search" is the default button
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(gridCaption(), "Stations with frequency = 162.55");
    EXPECT_EQ(child<QLabel>(dialog, "Count")->text(), "1 Records Found");

    // "Done" keeps the result and its caption.
    click(dialog, "Done");
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(gridCaption(), "Stations with frequency = 162.55");
}

// "By State" then "By City" while the dialog is open: one dialog, captioned
// and searching by the field chosen last; the focus returns to the text box.
TEST_F(SearchDialogTest, NameDialogFollowsTheLastFieldChosen)
{
    choose("mnu_ByState");
    SearchByName *dialog = open<SearchByName>().front();
    EXPECT_EQ(child<QGroupBox>(dialog, "SearchFrame")->title(), "Search By State");
    choose("mnu_ByCity");
    ASSERT_EQ(open<SearchByName>().size(), 1);
    EXPECT_EQ(child<QGroupBox>(dialog, "SearchFrame")->title(), "Search By City");
    EXPECT_EQ(child<QRadioButton>(dialog, "Option1")->text(), "City contains");

    click(dialog, "Option2");
    type(dialog, "SearchString", "wor");
    click(dialog, "Search");
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(gridCaption(), "Stations with City beginning with wor");
    EXPECT_EQ(child<QLabel>(dialog, "Count")->text(), "1 Records Found");
    EXPECT_EQ(dialog->focusWidget(), child(dialog, "SearchString"));

    // "Cancel" shows the whole table again and closes the dialog.
    QPointer<SearchByName> kept = dialog;
    click(dialog, "Cancel");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());
    EXPECT_EQ(gridRows(), 5);
    EXPECT_EQ(gridCaption(), f.stations);
}

TEST_F(SearchDialogTest, ServiceDialogSearchesTheSelectedRow)
{
    choose("mnu_other");
    OtherService *dialog = open<OtherService>().front();
    auto *grid = child<QTableView>(dialog, "Codes");
    const QAbstractItemModel *codes = grid->model();
    EXPECT_EQ(codes->headerData(0, Qt::Horizontal).toString(), "Description");
    EXPECT_EQ(codes->headerData(1, Qt::Horizontal).toString(), "Code");
    int fire = -1;
    for (int row = 0; row < codes->rowCount(); ++row)
        if (codes->index(row, 1).data().toString() == "PF")
            fire = row;
    ASSERT_GE(fire, 0);
    grid->scrollTo(codes->index(fire, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(codes->index(fire, 0)).center());
    click(dialog, "Search");
    EXPECT_EQ(gridCaption(), "Stations with Service Code = PF");
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(child<QLabel>(dialog, "Count")->text(), "1 Records Found");
}

// "Near a Location" starts from the place searched last, refuses a box it
// cannot read, lists the stations nearest first and plots them; a click on a
// dot makes its station the grid's current row, and "Cancel" closes it.
TEST_F(SearchDialogTest, NearDialogSearchesAroundThePlaceAndPlotsWhatItFinds)
{
    execOnStore(f.stations,
                "UPDATE DefaultTable SET Latitude = CASE Callsign WHEN 'KA1' THEN '42-21-29N' WHEN "
                "'KB2' THEN '42 20 13 N' WHEN 'WXJ39' THEN '42.2626' WHEN 'KC3' THEN '40-20-57N' "
                "ELSE '42.5195 N' END, Longitude = CASE Callsign WHEN 'KA1' THEN '071-03-49W' WHEN "
                "'KB2' THEN '71 12 33 W' WHEN 'WXJ39' THEN '-71.8023' WHEN 'KC3' THEN '074-39-33W' "
                "ELSE '70.8967 W' END");
    f.program.stores().frequencySource.Refresh();
    f.program.options().nearLatitude.set("42-21-29 N");
    f.program.options().nearLongitude.set("71 03 49 W");
    f.program.options().nearRadiusUnit.set("miles");

    choose("mnu_near");
    ASSERT_EQ(open<SearchNear>().size(), 1);
    SearchNear *dialog = open<SearchNear>().front();
    EXPECT_EQ(dialog->windowTitle(), "Search Near a Location");
    EXPECT_EQ(child<QLineEdit>(dialog, "Latitude")->text(), "42-21-29 N");
    EXPECT_EQ(child<QLineEdit>(dialog, "Longitude")->text(), "71 03 49 W");
    EXPECT_EQ(child<QLineEdit>(dialog, "Radius")->text(), "25");
    EXPECT_EQ(child<QComboBox>(dialog, "Unit")->currentText(), "miles");

    type(dialog, "Radius", "-1");
    click(dialog, "Search");
    EXPECT_EQ(f.t.prompts.messages(),
              QStringList{"The Radius box does not hold a distance. Type a number greater than 0."});
    EXPECT_EQ(gridRows(), 5);

    type(dialog, "Radius", "25");
    child<QComboBox>(dialog, "Unit")->setCurrentIndex(0);
    click(dialog, "Search");
    EXPECT_EQ(gridCaption(), "Stations within 25 km of 42.3581, -71.0636");
    EXPECT_EQ(child<QLabel>(dialog, "Count")->text(), "3 Records Found");
    const auto *grid = window.findChild<QTableView *>("FrequencyDbase");
    QStringList found;
    for (int row = 0; row < gridRows(); ++row)
        found << grid->model()->index(row, 1).data().toString();
    EXPECT_EQ(found, (QStringList{"KA1", "KB2", "KD4"}));
    EXPECT_EQ(f.program.options().nearRadiusUnit.get(), "km");

    // Salem, the third station found, where the plot draws it.
    const double lat = 42 + 21 / 60.0 + 29 / 3600.0;
    const double lon = -(71 + 3 / 60.0 + 49 / 3600.0);
    auto *plot = child<NearPlotView>(dialog, "NearPlot");
    const QPointF salem = plot->dotAt(Coordinates::initialBearing(lat, lon, 42.5195, -70.8967),
                                      Coordinates::greatCircleKm(lat, lon, 42.5195, -70.8967));
    ASSERT_TRUE(plot->rect().contains(salem.toPoint()));
    QTest::mouseClick(plot, Qt::LeftButton, {}, salem.toPoint());
    EXPECT_EQ(f.program.stores().frequencySource.Recordset().AbsolutePosition(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(grid->currentIndex().row(), 2);

    QPointer<SearchNear> kept = dialog;
    click(dialog, "Cancel");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());
    EXPECT_EQ(gridRows(), 5);
    EXPECT_EQ(gridCaption(), f.stations);
}

// "Transfer" hides the dialog while the stations go over, then shows it
// again; in edit mode it is disabled in every dialog.
TEST_F(SearchDialogTest, TransferHidesTheDialogAndIsOffInEditMode)
{
    int transfers = 0;
    bool hiddenDuringTransfer = false;
    auto *dialog = new SearchByName(
        f.program,
        [&] {
            ++transfers;
            hiddenDuringTransfer = !window.findChild<SearchByName *>()->isVisible();
        },
        &window);
    dialog->bringForward();
    click(dialog, "Transfer");
    EXPECT_EQ(transfers, 1);
    EXPECT_TRUE(hiddenDuringTransfer);
    EXPECT_TRUE(dialog->isVisible());

    choose("mnu_byfreq");
    choose("mnu_other");
    f.program.stores().setEditingDatabase(true);
    f.program.window.notify();
    for (SearchDialog *d : open()) {
        EXPECT_FALSE(child(d, "Transfer")->isEnabled()) << d->objectName().toStdString();
        EXPECT_TRUE(child(d, "Search")->isEnabled()) << d->objectName().toStdString();
    }
    click(dialog, "Transfer");
    EXPECT_EQ(transfers, 1);
}

// A search dialog left open while a long walk runs: its buttons are off and a
// click in the middle of the walk changes nothing the walk reads.
TEST_F(SearchDialogTest, WalkLocksTheOpenSearchDialogs)
{
    choose("mnu_byfreq");
    SearchByFreq *dialog = open<SearchByFreq>().front();
    click(dialog, "Option3");
    type(dialog, "InBox3", "100");

    f.t.prompts.answer(UserPrompts::Answer::Yes);
    bool lockedDuringWalk = false;
    f.t.prompts.atEvents(5, [&] {
        lockedDuringWalk = !child(dialog, "Search")->isEnabled() && !child(dialog, "Transfer")->isEnabled() &&
                           !child(dialog, "Cancel")->isEnabled();
        click(dialog, "Search");
        QTest::keyClick(child(dialog, "InBox3"), Qt::Key_Return);
        choose("mnu_byfreq");
    });
    choose("mnu_Empty3");
    EXPECT_TRUE(lockedDuringWalk);
    EXPECT_EQ(f.program.stores().frequencySource.RecordSource(), "DefaultTable");
    EXPECT_EQ(gridRows(), 5);
    EXPECT_EQ(child<QLabel>(dialog, "Count")->text(), "");

    EXPECT_TRUE(child(dialog, "Search")->isEnabled());
    click(dialog, "Search");
    EXPECT_EQ(gridRows(), 4);
}

// Esc is the long commands' stop key: it sets the flag and leaves the dialog open.
TEST_F(SearchDialogTest, EscInADialogSetsTheFlagAndKeepsItOpen)
{
    choose("mnu_searchbyname");
    SearchByName *dialog = open<SearchByName>().front();
    QTest::keyClick(child(dialog, "SearchString"), Qt::Key_Escape);
    EXPECT_TRUE(f.program.run().EscPressed);
    EXPECT_TRUE(dialog->isVisible());
}

namespace {

// The search result is what a transfer walks: "Transfer" hides the dialog,
// the transfer options open modally over the window, and the stations found
// go into the channels in the result's order.
TEST_F(SearchDialogTest, TransferWalksTheSearchResultThroughTheTransferOptions)
{
    f.program.stores().channelMapSource.Recordset().setAbsolutePosition(0);
    choose("mnu_byfreq");
    SearchByFreq *dialog = open<SearchByFreq>().front();
    click(dialog, "Option3"); // Frequencies Above
    type(dialog, "InBox3", "155");
    click(dialog, "Search");
    EXPECT_EQ(gridRows(), 3);

    bool searchHidden = false;
    QTimer::singleShot(0, [&] {
        QWidget *options = QApplication::activeModalWidget();
        ASSERT_TRUE(options);
        EXPECT_EQ(options->windowTitle(), "Transfer Options");
        searchHidden = !dialog->isVisible();
        click(options, "Command1");
        click(options, "Done");
    });
    click(dialog, "Transfer");
    EXPECT_TRUE(searchHidden);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(f.t.prompts.messages(), QStringList{"      All Records Have Been Transferred"});
    EXPECT_EQ(
        queryColumn(f.map, "SELECT Callsign FROM DefaultTable WHERE Frequency <> 'Empty' ORDER BY Channel"),
        (QStringList{"KB2", "WXJ39", "KD4"}));
}

} // namespace
