/*
 * Builds a compact navigator bar: four tool buttons around a sunken caption label, with no margins
 * or spacing. Each button click is forwarded unchanged as one of the four signals. The label holds
 * the caption text itself, so caption returns whatever setCaption last set.
 */
#include "ui/RecordNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

RecordNavigator::RecordNavigator(QWidget *parent) : QWidget(parent), m_caption(new QLabel(this))
{
    setObjectName(QStringLiteral("Data2"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each button is created and appended to the layout at once, so the call order fixes the
    // left-to-right order |<, <, caption, >, >|.
    auto button = [this, layout](const QString &text, const QString &name) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        layout->addWidget(b);
        return b;
    };
    QToolButton *first = button(QStringLiteral("|<"), QStringLiteral("First"));
    QToolButton *previous = button(QStringLiteral("<"), QStringLiteral("Previous"));
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameShape(QFrame::Panel);
    m_caption->setFrameShadow(QFrame::Sunken);
    m_caption->setMinimumWidth(110);
    // Stretch 1 gives all spare width to the caption; the buttons keep their natural size.
    layout->addWidget(m_caption, 1);
    QToolButton *next = button(QStringLiteral(">"), QStringLiteral("Next"));
    QToolButton *last = button(QStringLiteral(">|"), QStringLiteral("Last"));
    connect(first, &QToolButton::clicked, this, &RecordNavigator::firstClicked);
    connect(previous, &QToolButton::clicked, this, &RecordNavigator::previousClicked);
    connect(next, &QToolButton::clicked, this, &RecordNavigator::nextClicked);
    connect(last, &QToolButton::clicked, this, &RecordNavigator::lastClicked);
}

void RecordNavigator::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

QString RecordNavigator::caption() const
{
    return m_caption->text();
}
