#pragma once

#include <QWidget>
#include <functional>

class NearPlot;

// Paints a NearPlot: north up, the location in the middle, the rings with
// their distances and a dot per station; `current` is drawn larger. A click
// on a dot hands its position in the result to `picked`.
class NearPlotView : public QWidget
{
    Q_OBJECT
public:
    explicit NearPlotView(QWidget *parent = nullptr);

    // The plot to paint, whether it still shows the grid's result, and the
    // grid's current position.
    void show(const NearPlot *plot, bool shown, int current);
    std::function<void(int position)> picked;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where the dot of a point at `bearing` and `distance` is drawn.
    QPointF dotAt(double bearing, double distance) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointF centre() const;
    double pixelsPerUnit() const;

    const NearPlot *m_plot = nullptr;
    bool m_shown = false;
    int m_current = -1;
};
