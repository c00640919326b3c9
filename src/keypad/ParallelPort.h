#pragma once

#include <cstdint>

// Byte writes to the I/O addresses of a parallel port (data at base, control
// at base + 2). Nothing is ever read back.
class ParallelPort
{
public:
    virtual ~ParallelPort() = default;
    // Returns false when the write could not be made; the implementation has
    // already told the user why.
    virtual bool write(std::uint16_t address, std::uint8_t value) = 0;
    // The same write, with the port's base address known. Devices that reach a
    // port through the kernel (ppdev) need the base to find the port and the
    // offset to find the register.
    virtual bool writeRegister(std::uint16_t base, std::uint8_t offset, std::uint8_t value)
    {
        return write(std::uint16_t(base + offset), value);
    }
};
