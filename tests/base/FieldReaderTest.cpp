/*
 * Checks how FieldReader reads text input: fields that end at a comma or a line end, whole lines,
 * 16- and 32-bit numbers, and section headers. Errors come out as RunError values, which errorOf
 * captures. Each test builds a reader over a byte array and reads in order, so each expectation
 * depends on where the read before it stopped.
 */
#include "base/FieldReader.h"
#include "base/RunError.h"
#include "support/ErrorOf.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FieldReader, FieldsStopAtCommaOrLineEnd)
{
    // The blanks and tab before PGM are skipped. The empty line after "L/O  " gives one empty
    // field of its own.
    FieldReader r(QByteArray("  \tPGM,E\r\nL/O  \r\n\r\n\"a,b\" x,c\r\nlast"));
    EXPECT_EQ(r.readField(), QStringLiteral("PGM"));
    EXPECT_EQ(r.readField(), QStringLiteral("E"));
    EXPECT_EQ(r.readField(), QStringLiteral("L/O  ")); // trailing blanks belong to the name
    EXPECT_EQ(r.readField(), QString());               // an empty line is an empty field
    EXPECT_EQ(r.readField(), QStringLiteral("a,b"));   // quoted: to the next quote
    // The " x" after the closing quote is passed over up to the comma, so the next field is c.
    EXPECT_EQ(r.readField(), QStringLiteral("c"));
    EXPECT_EQ(r.readField(), QStringLiteral("last"));
    EXPECT_TRUE(r.atEnd());
    // "last" has no line end, yet it is still a field. Only a read past it fails, and it fails
    // with InputPastEnd rather than returning an empty string.
    EXPECT_EQ(errorOf([&] { r.readField(); }), RunError::InputPastEnd);
}

TEST(FieldReader, LinesKeepTheirBlanksAndAcceptAnyLineEnd)
{
    // readLine keeps leading blanks and commas, and takes LF, a bare CR or CR LF as a line end.
    FieldReader r(QByteArray("  c:/maps/, x\nsecond\rthird\r\n"));
    EXPECT_EQ(r.readLine(), QStringLiteral("  c:/maps/, x"));
    EXPECT_EQ(r.readLine(), QStringLiteral("second"));
    EXPECT_EQ(r.readLine(), QStringLiteral("third"));
    // The final CR LF ends "third" and leaves nothing, so a fourth read fails instead of giving an
    // empty line.
    EXPECT_EQ(errorOf([&] { r.readLine(); }), RunError::InputPastEnd);
}

TEST(FieldReader, NumberFields)
{
    FieldReader r(QByteArray(" 888 \r\n888\r\n-5 \r\n\r\n2.5\r\n3.5\r\n"));
    EXPECT_EQ(r.readInt16(), 888); // numeric print form
    EXPECT_EQ(r.readInt16(), 888); // without the blanks
    EXPECT_EQ(r.readInt16(), -5);
    EXPECT_EQ(r.readInt16(), 0); // empty field
    EXPECT_EQ(r.readInt16(), 2); // halves to even
    // 3.5 goes up to 4 under the same halves-to-even rule, so readInt32 rounds the way readInt16
    // does.
    EXPECT_EQ(r.readInt32(), 4);

    EXPECT_EQ(errorOf([] { FieldReader(QByteArray("abc\r\n")).readInt16(); }), RunError::TypeMismatch);
    // 40000 is past the 16-bit limit of 32767, so readInt16 overflows while readInt32 returns the
    // same text as a number.
    EXPECT_EQ(errorOf([] { FieldReader(QByteArray("40000\r\n")).readInt16(); }), RunError::Overflow);
    EXPECT_EQ(errorOf([] { FieldReader(QByteArray("1e300\r\n")).readInt32(); }), RunError::Overflow);
    EXPECT_EQ(FieldReader(QByteArray("40000\r\n")).readInt32(), 40000);
}

TEST(FieldReader, HeadersMatchWholeLinesExactly)
{
    // Only the fourth line matches exactly; the one with a trailing blank and the lower-case one
    // are passed over.
    FieldReader r(QByteArray("first\r\n[Databases] \r\n[databases]\r\n[Databases]\r\nvalue\r\n"));
    EXPECT_TRUE(r.findHeader(QStringLiteral("[Databases]")));
    EXPECT_EQ(r.readField(), QStringLiteral("value"));
    EXPECT_FALSE(r.findHeader(QStringLiteral("[Keyboard Map Section]")));
    EXPECT_TRUE(r.findHeader(QStringLiteral("[Databases]"))); // searches from the start again
}

TEST(FieldReader, MissingFileIsFileNotFound)
{
    QTemporaryDir dir;
    // A missing file in a directory that exists gives FileNotFound. A missing directory on the way
    // gives PathNotFound.
    EXPECT_EQ(errorOf([&] { FieldReader::fromFile(dir.filePath(QStringLiteral("PRO2032.dat"))); }),
              RunError::FileNotFound);
    EXPECT_EQ(errorOf([&] { FieldReader::fromFile(dir.filePath(QStringLiteral("gone/PRO2032.dat"))); }),
              RunError::PathNotFound);
}
