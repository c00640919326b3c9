#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// A directory of the fuzz program's own for the readers that take a path,
// removed when the program ends.
namespace FuzzFiles {

// The directory, without a trailing separator.
QString directory();
// Writes the input as the file `name` in the directory and returns its path.
QString write(const QString &name, const std::uint8_t *data, std::size_t size);

} // namespace FuzzFiles
