#pragma once

#include <QString>

class Program;

// The "Transfer Options" dialog's behaviour: which way of filling channels is
// chosen, the count box and the transfer itself. The Qt dialog only binds to it.
class TransferOptions
{
public:
    enum Option { FillBank = 0, ThisMany = 1, FillBanks = 2 };

    explicit TransferOptions(Program &program);

    // On opening: the first option, the channels per bank in the disabled count box.
    void open();
    void chooseOption(int option);
    int option() const { return m_option; }
    bool countEnabled() const { return m_option == ThisMany; }
    QString countText;

    // "Transfer". Every error ends in one message; the dialog stays open.
    void Transfer();

private:
    void fillBanks();
    Program &m_program;
    int m_option = FillBank;
};
