#pragma once

// A channel's mode by the number the stored files and the profile use for it.
namespace ChannelMode {
enum : int {
    None = 0, // the scanner picks
    AM = 1,
    NFM = 2,
    WFM = 3,
};
} // namespace ChannelMode
