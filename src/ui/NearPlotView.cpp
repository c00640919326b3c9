/*
 * Draws a polar plot centred on the widget: dotted axes, a north mark, range rings with labels and
 * a dot per station, scaled so the plot's radius just fits the shorter side. show() swaps the data
 * and repaints. A left click is mapped back to plot units and handed to the plot's pick, and the
 * position found goes to picked.
 */
#include "ui/NearPlotView.h"

#include "store/NearPlot.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace {

constexpr int margin = 6;
constexpr double dotRadius = 2.5;

} // namespace

NearPlotView::NearPlotView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NearPlot"));
    setAccessibleName(QStringLiteral("Stations around the location"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void NearPlotView::show(const NearPlot *plot, bool shown, int current)
{
    m_plot = plot;
    m_shown = shown;
    m_current = current;
    update();
}

QSize NearPlotView::sizeHint() const
{
    return {260, 260};
}

QSize NearPlotView::minimumSizeHint() const
{
    return {140, 140};
}

QPointF NearPlotView::centre() const
{
    return QRectF(rect()).center();
}

double NearPlotView::pixelsPerUnit() const
{
    // For a 260 by 260 widget, room is 130 - 6 = 124 pixels, so a radius of 10 gives 12.4 pixels
    // per unit; zero means nothing can be scaled.
    const double room = std::min(width(), height()) / 2.0 - margin;
    return m_plot && m_plot->radius() > 0.0 ? std::max(1.0, room) / m_plot->radius() : 0.0;
}

QPointF NearPlotView::dotAt(double bearing, double distance) const
{
    const double angle = bearing * std::numbers::pi / 180.0;
    // Bearing 90 gives sin 1 and cos 0, putting the dot r pixels right of the centre.
    const double r = distance * pixelsPerUnit();
    // Screen y grows downwards; north is up.
    return centre() + QPointF(r * std::sin(angle), -r * std::cos(angle));
}

void NearPlotView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre();
    const QPalette &colours = palette();
    painter.setPen(QPen(colours.color(QPalette::Mid), 1, Qt::DotLine));
    painter.drawLine(QPointF(c.x(), margin), QPointF(c.x(), height() - margin));
    painter.drawLine(QPointF(margin, c.y()), QPointF(width() - margin, c.y()));
    painter.setPen(colours.color(QPalette::Text));
    // North on the left of the axis, the ring labels on its right: the outer
    // ring meets the top edge, where neither may cover the other.
    painter.drawText(QRectF(c.x() - 23, 0, 20, 16), Qt::AlignRight | Qt::AlignTop, QStringLiteral("N"));
    // Axes and the north mark are drawn even with no plot.
    if (!m_plot || m_plot->isEmpty())
        return;
    const double scale = pixelsPerUnit();
    painter.setPen(QPen(colours.color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    for (const double ring : m_plot->rings()) {
        const double r = ring * scale;
        painter.drawEllipse(c, r, r);
        // Just inside the ring, where the outer one's label is never cut off.
        painter.drawText(QPointF(c.x() + 3, c.y() - r + painter.fontMetrics().ascent() + 1),
                         m_plot->ringLabel(ring));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.color(QPalette::Text));
    painter.drawEllipse(c, 2.0, 2.0);
    if (!m_shown)
        return;
    painter.setBrush(colours.color(QPalette::Highlight));
    const auto &points = m_plot->points();
    // The nearest last, so that they stay on top.
    for (auto p = points.crbegin(); p != points.crend(); ++p) {
        // The current station's dot gets twice the radius, 5 pixels instead of 2.5.
        const double size = p->position == m_current ? 2 * dotRadius : dotRadius;
        painter.drawEllipse(dotAt(p->bearing, p->distance), size, size);
    }
}

void NearPlotView::mousePressEvent(QMouseEvent *event)
{
    const double scale = pixelsPerUnit();
    // A zero scale would divide by zero below, and an unset picked callback cannot be called.
    if (!m_plot || !m_shown || scale <= 0.0 || !picked || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF off = event->position() - centre();
    // The click offset is turned into plot units with y flipped to north-up; the tolerance is 5.5
    // pixels, about 0.44 units at 12.4 pixels per unit.
    const int position = m_plot->pick(off.x() / scale, -off.y() / scale, (dotRadius + 3) / scale);
    if (position >= 0)
        picked(position);
}
