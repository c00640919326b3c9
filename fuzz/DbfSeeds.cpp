// Writes the dBase seed tables of the fuzzer into the directory named on the
// command line, byte by byte from the format's description: a 32-byte header
// (version, date, record count, header and record lengths), a 32-byte
// description per field (name, type, width, decimals), 0x0D, then the
// records, each a deletion flag and the fields' fixed-width text, and 0x1A.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Field
{
    std::string name;
    char type;
    int width;
    int decimals = 0;
};

struct Table
{
    std::string file;
    std::uint8_t version = 0x03;
    std::vector<Field> fields;
    std::vector<std::string> records; // flag and fields, already padded
};

void put16(std::string &out, unsigned v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void put32(std::string &out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A field's text left-aligned (texts, logicals, dates) or right-aligned (numbers).
std::string cell(const Field &f, const std::string &value)
{
    std::string v = value.substr(0, std::size_t(f.width));
    const std::string pad(std::size_t(f.width) - v.size(), ' ');
    return (f.type == 'N' || f.type == 'F') ? pad + v : v + pad;
}

std::string record(const Table &t, bool deleted, const std::vector<std::string> &values)
{
    std::string r(1, deleted ? '*' : ' ');
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
        if (t.fields[i].type == 'I') {
            const std::uint32_t n = std::uint32_t(std::stol(values[i]));
            put32(r, n);
        } else {
            r += cell(t.fields[i], values[i]);
        }
    }
    return r;
}

bool write(const std::string &directory, const Table &t)
{
    unsigned recordLength = 1;
    for (const Field &f : t.fields)
        recordLength += unsigned(f.width);
    const unsigned headerLength = 32 + 32 * unsigned(t.fields.size()) + 1;

    std::string out;
    out += char(t.version);
    out += char(126); // last update 2026-12-13
    out += char(12);
    out += char(13);
    put32(out, std::uint32_t(t.records.size()));
    put16(out, headerLength);
    put16(out, recordLength);
    out.append(20, '\0');
    for (const Field &f : t.fields) {
        std::string d = f.name.substr(0, 10);
        d.resize(11, '\0');
        d += f.type;
        d.append(4, '\0');
        d += char(f.width);
        d += char(f.decimals);
        d.append(14, '\0');
        out += d;
    }
    out += '\x0D';
    for (const std::string &r : t.records)
        out += r;
    out += '\x1A';

    std::ofstream file(directory + "/" + t.file, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    return bool(file);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    std::vector<Table> tables;

    // A station list: numbers whole and with decimals, text, logical, date;
    // blanks, an overflowed number, a deleted record.
    Table stations{"stations.dbf"};
    stations.fields = {{"BANK", 'N', 3},   {"FREQUENCY", 'N', 10, 4}, {"DBA_NAME", 'C', 20},
                       {"ACTIVE", 'L', 1}, {"SINCE", 'D', 8},         {"XMIT_LAT", 'C', 10}};
    stations.records = {
        record(stations, false, {"2", "154.4300", "Boston Fire", "T", "19990131", "42-21-30N"}),
        record(stations, false, {"", "453.2125", "Quincy", "f", "00000000", "42.25"}),
        record(stations, true, {"3", "1.5", "gone", "Y", "20010101", ""}),
        record(stations, false, {"-1", "**********", "", "?", "", "N42 15.5"}),
        record(stations, false, {"999", "+7.25", "  padded  ", " ", "        ", "-90"}),
    };
    tables.push_back(stations);

    // Every type the reader knows, and two it shows as text.
    Table types{"types.dbf"};
    types.fields = {{"TEXT", 'C', 12},     {"WHOLE", 'N', 6}, {"REAL", 'N', 12, 3},
                    {"FLOAT", 'F', 10, 2}, {"YESNO", 'L', 1}, {"DATE", 'D', 8},
                    {"BINARY", 'I', 4},    {"MEMO", 'M', 10}, {"STAMP", '@', 8}};
    types.records = {
        record(types, false,
               {"abc", "12345", "-1.250", "3.14", "N", "20261213", "305419896", "         1", ""}),
        record(types, false, {"\xe9t\xe9", "-0", "1e5", "nan", "y", "2026121", "-1", "", "x"}),
        record(types, false, {"", "", "", "", "", "", "0", "", ""}),
    };
    tables.push_back(types);

    // Fields but no records.
    Table empty{"empty.dbf"};
    empty.fields = {{"NAME", 'C', 8}};
    tables.push_back(empty);

    // A file with memo, by its version byte; the records keep only the memo's block number.
    Table memo{"memo.dbf", 0x83};
    memo.fields = {{"NOTE", 'M', 10}, {"N", 'N', 1}};
    memo.records = {record(memo, false, {"         1", "1"}), record(memo, true, {"", "2"})};
    tables.push_back(memo);

    for (const Table &t : tables)
        if (!write(argv[1], t)) {
            std::fprintf(stderr, "cannot write %s in %s\n", t.file.c_str(), argv[1]);
            return 1;
        }
    return 0;
}
