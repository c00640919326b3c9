#pragma once

#include <QWidget>

class QLabel;

// The record navigator of the frequency data source (Data2), shown in edit mode.
class RecordNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget *parent = nullptr);
    void setCaption(const QString &caption);
    QString caption() const;

Q_SIGNALS:
    void firstClicked();
    void previousClicked();
    void nextClicked();
    void lastClicked();

private:
    QLabel *m_caption;
};
