// qel-unicode-tables DATABASE OUTPUT: a build step that writes the tables of framework/ui/text from the
// Unicode Character Database. Text is classified one UTF-16 unit at a time, so the tables end at U+FFFF.

#include "engine/base/failure.h"
#include "engine/base/text.h"

#include <fmt/format.h>
#include <fmt/os.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>

namespace qel {
namespace {

constexpr size_t UnitCount = 0x10000;
constexpr size_t BlockSize = 64;
constexpr int UnicodeVersion = 11;

using Record = std::vector<std::string>;
using Column = std::vector<std::string>;

// Each column has one entry per UTF-16 unit and starts with what an unassigned unit keeps. Forms
// maps a letter to its isolated, initial, medial and final forms, in the order of Tags in AddForm,
// with 0 for a form that it lacks.
struct Tables {
    Column Classes = Column(UnitCount, "UD");
    Column Categories = Column(UnitCount, "Other");
    std::map<size_t, std::array<size_t, 4>> Forms;
};

std::vector<Record> ReadRecords(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw Failure("cannot read {}", path);
    std::vector<Record> records;
    for (std::string line; std::getline(file, line);) {
        Record record;
        for (const auto field : Text::Split(std::string_view(line).substr(0, line.find('#')), ";")) {
            record.emplace_back(Text::Trim(field));
        }
        // A blank line or one that is all comment has no semicolon, so it yields fewer than two
        // fields and is dropped. Callers can therefore read record[1] without a check.
        if (record.size() > 1) records.push_back(std::move(record));
    }
    return records;
}

size_t Hex(std::string_view digits) {
    return std::stoul(std::string(digits), nullptr, 16);
}

std::string CategoryName(std::string_view generalCategory) {
    // The first letter of the general category decides: "Lu" and "Lo" both give Letter, while "Mn"
    // falls through to Other.
    switch (generalCategory.at(0)) {
    case 'L': return "Letter";
    case 'N': return "Number";
    case 'P': return "Punctuation";
    case 'S': return "Symbol";
    default: return "Other";
    }
}

/// Notes `code` as a presentation form when its decomposition is like "<initial> 0628".
void AddForm(Tables& tables, size_t code, std::string_view decomposition) {
    constexpr std::array<std::string_view, 4> Tags{"<isolated>", "<initial>", "<medial>", "<final>"};
    const auto words = Text::Split(decomposition, " ");
    const auto tag = std::ranges::find(Tags, words[0]);
    // A ligature such as "<isolated> 0644 0627" has three words and is passed over, because a form
    // here belongs to a single letter.
    if (tag != Tags.end() && words.size() == 2) tables.Forms[Hex(words[1])][tag - Tags.begin()] = code;
}

Tables ReadCharacters(const std::string& path) {
    Tables tables;
    size_t next = 0;
    for (const Record& record : ReadRecords(path)) {
        const size_t code = Hex(record[0]);
        // The database lists its characters in rising order, so the first one above U+FFFF ends
        // the work.
        if (code >= UnitCount) break;
        // A large range has just two records, for its first and its last character. The last one
        // starts at `next`, so after 4E00 a last record of 9FFF fills 4E01 to 9FFF. Other gaps
        // keep their initial values.
        for (size_t unit = record[1].ends_with(", Last>") ? next : code; unit <= code; ++unit) {
            tables.Categories[unit] = CategoryName(record.at(2));
            tables.Classes[unit] = record.at(4);
        }
        AddForm(tables, code, record.at(5));
        next = code + 1;
    }
    return tables;
}

/// Takes the tables back to `UnicodeVersion`, so that they do not depend on the database installed.
void UndoLaterVersions(Tables& tables, const std::string& agesPath) {
    for (const Record& record : ReadRecords(agesPath)) {
        // stoi stops at the dot, so an age of 12.1 counts as 12 and is undone, while 11.0 stays.
        if (std::stoi(record[1]) <= UnicodeVersion) continue;
        // A range "08BE..08C7" gives its two ends as the first and last piece. A single code is
        // both at once.
        const auto ends = Text::Split(record[0], ".");
        for (size_t unit = Hex(ends.front()); unit <= Hex(ends.back()) && unit < UnitCount; ++unit) {
            tables.Classes[unit] = "UD";
            tables.Categories[unit] = "Other";
        }
    }
    // An age says when a character was assigned, not when its properties changed, so these two
    // classes are set by hand. ReadCharacters must have run before, or it would overwrite them.
    tables.Classes[0x1734] = "NSM";  // HANUNOO SIGN PAMUDPOD
    tables.Classes[0xA9BD] = "L";    // JAVANESE CONSONANT SIGN KERET
}

/// Writes each distinct block of values once, and an index that says which block a unit is in.
void WriteBlocks(fmt::ostream& out, std::string_view type, const Column& column) {
    std::vector<std::string> blocks;
    std::vector<size_t> index;
    for (auto first = column.begin(); first != column.end(); first += BlockSize) {
        const std::string block = fmt::format("{{{}}}", fmt::join(first, first + BlockSize, ","));
        // For a new block find gives the end, so the index equals the size of the list, which is
        // where the block is then added. The 65536 units make 1024 whole blocks, and since the
        // index is written as uint8_t, at most 256 of them may differ.
        index.push_back(std::ranges::find(blocks, block) - blocks.begin());
        if (index.back() == blocks.size()) blocks.push_back(block);
    }
    out.print("constexpr uint8_t {}Index[] = {{{}}};\n", type, fmt::join(index, ","));
    out.print("constexpr {0} {0}Blocks[][BlockSize] = {{\n{1}}};\n", type, fmt::join(blocks, ",\n"));
}

void Write(const Tables& tables, const std::string& path) {
    auto out = fmt::output_file(path);
    out.print("constexpr size_t BlockSize = {};\n", BlockSize);
    WriteBlocks(out, "Class", tables.Classes);
    WriteBlocks(out, "Category", tables.Categories);
    const size_t first = tables.Forms.begin()->first;
    out.print("constexpr char16_t FirstLetter = {:#x};\nconstexpr Forms LetterForms[] = {{\n", first);
    // The table has a row for each code from the first letter to the last, so that a letter's row
    // is its distance from FirstLetter. A code without forms gets four zeros.
    for (size_t letter = first; letter <= tables.Forms.rbegin()->first; ++letter) {
        const auto forms = tables.Forms.contains(letter) ? tables.Forms.at(letter) : std::array<size_t, 4>{};
        out.print("{{{:#x}}},\n", fmt::join(forms, ","));
    }
    out.print("}};\n");
    out.close();
}

}  // namespace
}  // namespace qel

int main(int argc, char** argv) try {
    if (argc != 3) throw qel::Failure("usage: qel-unicode-tables DATABASE OUTPUT");
    const std::string database = argv[1];
    qel::Tables tables = qel::ReadCharacters(database + "/UnicodeData.txt");
    qel::UndoLaterVersions(tables, database + "/DerivedAge.txt");
    qel::Write(tables, argv[2]);
} catch (const std::exception& failure) {
    fmt::print(stderr, "{}\n", failure.what());
    return 1;
}
