/*
 * Opens the explanation dialog for error 53 against the test data install and checks that it is
 * modal and shows exactly the text ErrorExplanation reads. The text must sit in one read-only text
 * box, the title must change once the dialog is shown, and clicking Done must hide it.
 */
#include "ui/ErrorExplanationDialog.h"
#include "help/ErrorExplanation.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(ErrorExplanationDialog, ShowsTheExplanationReadOnlyAndDoneClosesIt)
{
    const QString installPath = QStringLiteral(DIALOOM_TEST_DATA "/");
    const ErrorExplanation expected(installPath, 53);
    ErrorExplanationDialog dialog(installPath, 53);
    EXPECT_EQ(dialog.windowTitle(), QLatin1String("Additional Error Information"));
    EXPECT_TRUE(dialog.isModal());

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The title set before showing is replaced by the numbered one once the dialog is up.
    EXPECT_EQ(dialog.windowTitle(), QLatin1String("Error Number 53"));
    const auto texts = dialog.findChildren<QPlainTextEdit *>();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0]->toPlainText(), expected.text());
    // A non-empty text keeps the equality above from passing with both sides blank.
    EXPECT_FALSE(expected.text().isEmpty());
    EXPECT_TRUE(texts[0]->isReadOnly());

    QPushButton *done = nullptr;
    // Buttons are matched by label; if several say Done, the last one found is clicked.
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Done"))
            done = button;
    }
    ASSERT_NE(done, nullptr);
    QTest::mouseClick(done, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}
