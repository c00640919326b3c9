/*
 * Declares the Channel Map menu controller, which owns the map, saved-bank and maintenance objects
 * its commands use.
 */
#pragma once

#include "ui/MenuController.h"

#include <functional>
#include <memory>

// Forward declarations are enough because the destructor is defined in the source file.
class ChannelMap;
class DatabaseMaintenance;
class SavedBanks;

// "Channel Map": the channel map commands.
class ChannelMapMenu : public MenuController
{
    Q_OBJECT
public:
    ChannelMapMenu(Program &program, QMenuBar *bar, std::function<void()> openTransferOptions);
    ~ChannelMapMenu() override;

private:
    std::unique_ptr<ChannelMap> m_map;
    std::unique_ptr<SavedBanks> m_banks;
    std::unique_ptr<DatabaseMaintenance> m_maintenance;
};
