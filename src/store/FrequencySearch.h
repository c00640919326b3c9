#pragma once

#include "store/StationSearch.h"

#include <array>

// "Search By Frequency": five options and five boxes. Option n > 0 reads box
// n; "Frequencies Between" also reads box 5, its upper bound. Frequencies are
// compared as numbers (val of the stored text), so "162.55" finds "162.5500".
class FrequencySearch : public StationSearch
{
public:
    enum Option { AllFrequencies, Match, Below, Above, Between };
    static constexpr int boxCount = 5;

    FrequencySearch(Stores &stores, MainWindowModel &window, const Preferences &preferences,
                    UserPrompts &prompts);

    // The option captions, by index.
    static QString optionCaption(int option);

    int option() const { return m_option; }
    // Disables boxes 1 to 4, then enables the option's own; box 5 keeps its state.
    void chooseOption(int option);
    // Boxes are numbered 1 to 5.
    bool boxEnabled(int box) const { return m_enabled[size_t(box - 1)]; }
    QString boxText(int box) const { return m_text[size_t(box - 1)]; }
    void setBoxText(int box, const QString &text) { m_text[size_t(box - 1)] = text; }

    Query query() const override;
    // Indexes the table's frequencies first when it has no index for them.
    bool search() override;

    // A box's value as the record source writes it: val of the text, so a
    // box that holds no number searches for 0.
    static QString numberOf(const QString &text);

protected:
    QString noMatchText() const override;

private:
    int m_option = AllFrequencies;
    std::array<bool, boxCount> m_enabled{false, false, false, false, true};
    std::array<QString, boxCount> m_text;
};
