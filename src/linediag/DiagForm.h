#pragma once

#include "linediag/LineDiagnostics.h"

#include <QMainWindow>
#include <array>

class QCheckBox;
class QRadioButton;

// DiagForm: the "LPT:" options, the eight line boxes and the version. It only
// forwards the clicks to LineDiagnostics and shows its captions.
class DiagForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit DiagForm(LineDiagnostics &diagnostics, QWidget *parent = nullptr);

    // Window load: the start-up option and the window centred on the screen.
    void load();

private:
    void showCaptions();

    LineDiagnostics &m_diagnostics;
    std::array<QRadioButton *, LineDiagnostics::options.size()> m_options{};
    std::array<QCheckBox *, 8> m_bits{};
};
