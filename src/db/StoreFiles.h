#pragma once

#include <QString>

// Makes a new store as a byte copy of a template, replacing the target only
// once the copy is whole. The
// copy gets the usual permissions for a new file, so that a read-only
// installed template still gives a writable store. Failures throw RunError
// with the classic file numbers (53, 61, 70, 75, 76).
void copyStoreFile(const QString &from, const QString &to);
