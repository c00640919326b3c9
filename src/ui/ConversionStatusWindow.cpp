/*
 * Shows a conversion's count line and a progress bar in a tool window kept above others. The
 * caller pushes each update through setStatus and can read the shown line and count back;
 * placeOnScreen sizes the window to its contents before positioning it.
 */
#include "ui/ConversionStatusWindow.h"

#include "base/UserPrompts.h"

#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

ConversionStatusWindow::ConversionStatusWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_count(new QLabel(this)),
      m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("ConvertingDatabase"));
    setWindowTitle(UserPrompts::conversionTitle());
    auto *warning = new QLabel(UserPrompts::conversionWarning(), this);
    warning->setAlignment(Qt::AlignCenter);
    m_count->setAlignment(Qt::AlignCenter);
    m_progress->setFormat(QStringLiteral("%v of %m"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(warning);
    layout->addWidget(m_count);
    layout->addWidget(m_progress);
    setMinimumWidth(320);
    // Esc must reach this window while the main window is locked.
    setFocusPolicy(Qt::StrongFocus);
}

void ConversionStatusWindow::setStatus(const QString &countLine, int done, int total)
{
    m_count->setText(countLine);
    // A total of zero or less becomes 1 so the range is never empty; with total 0 and done 5 the
    // bar shows 1 of 1.
    m_progress->setRange(0, std::max(total, 1));
    // The value is clamped to the top of the range, so done never shows past the total.
    m_progress->setValue(std::min(done, std::max(total, 1)));
}

QString ConversionStatusWindow::countLine() const
{
    return m_count->text();
}

int ConversionStatusWindow::done() const
{
    return m_progress->value();
}

// With free height 800 and window height 200, the top sits 150 below the free area's top.
void ConversionStatusWindow::placeOnScreen()
{
    adjustSize();
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect free = s->availableGeometry();
    move(free.left() + (free.width() - width()) / 2, free.top() + (free.height() - height()) / 4);
}
