// The viewer's command line: which mode a command asks for, the usage made from the table of
// options, and the documents' table of options, which must say what the table says.
#include "viewer/core/ViewerCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CommandCase {
    const char* name;
    // The words after the viewer's own name: the first one here is already an option or the
    // program to launch.
    std::vector<const wchar_t*> words;
    ViewerMode mode;
    // Empty unless a word was refused. An empty command line is Refused too, but has no word to
    // complain of, so its problem stays empty.
    std::wstring problem;
};

// Found by GoogleTest through the argument's type, so that a failure shows the case's name rather
// than the bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class ViewerCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ViewerCommandTest, AsksForItsMode) {
    const auto& words = GetParam().words;
    const ViewerCommand command = ReadViewerCommand(static_cast<int>(words.size()), words.data());
    EXPECT_EQ(command.mode, GetParam().mode);
    EXPECT_EQ(command.problem, GetParam().problem);
}

// The first word decides the mode: after a program's name, --help belongs to that program and the
// mode stays Launch. Two dashes make an unknown word a refused option, while one dash, as in
// -program.exe, still names a program. The case names become part of the test names, so they must
// be unique and hold no blanks or dashes.
INSTANTIATE_TEST_SUITE_P(
    Words, ViewerCommandTest,
    ::testing::Values(CommandCase{"Nothing", {}, ViewerMode::Refused, L""},
                      CommandCase{"Help", {L"--help"}, ViewerMode::Help, L""},
                      CommandCase{"ShortHelp", {L"-h"}, ViewerMode::Help, L""},
                      CommandCase{"WindowsHelp", {L"/?"}, ViewerMode::Help, L""},
                      CommandCase{"HelpAfterAProgramIsTheProgramsOwn",
                                  {L"QMLicenseCmd.exe", L"--help"},
                                  ViewerMode::Launch,
                                  L""},
                      CommandCase{"Program", {L"QMLicenseCmd.exe", L"/s"}, ViewerMode::Launch, L""},
                      CommandCase{"ProgramWithADash", {L"-program.exe"}, ViewerMode::Launch, L""},
                      CommandCase{"UnknownOption",
                                  {L"--bogus"},
                                  ViewerMode::Refused,
                                  L"unknown option \"--bogus\""},
                      CommandCase{"Listen", {L"--listen", L"--time"}, ViewerMode::Listen, L""},
                      CommandCase{"ListenRefused",
                                  {L"--listen", L"--bogus"},
                                  ViewerMode::Refused,
                                  L"unexpected \"--bogus\" after --listen"}),
    [](const ::testing::TestParamInfo<CommandCase>& param) { return param.param.name; });

// A line break at the very end of the text adds no empty last line, so the count is that of the
// lines themselves.
std::vector<std::wstring> LinesOf(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::wistringstream in(text);
    for (std::wstring line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(UsageTest, GivesTheSynopsisThenALineForEachOption) {
    const std::vector<std::wstring> lines = LinesOf(UsageText());
    // The synopsis and one line for each of the six options that may follow --listen, which has no
    // line of its own. An ASSERT, since the checks below index into the lines.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0],
              L"usage: QMDebugView PROGRAM [ARGS...] | QMDebugView --listen [--seconds N] "
              L"[--process NAME] [--output FILE [--max-size BYTES]] [--time] [--global]");
    EXPECT_EQ(lines[3],
              L"  --output FILE     appends the lines to FILE instead of standard output");
    EXPECT_EQ(lines[5],
              L"  --time            begins each line with the local date and time at "
              L"which the message was taken");
}

// Cuts each wide character down to one char, which keeps the text intact for ASCII only.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The cells of the rows of the document's table that begins with this header.
std::vector<std::vector<std::string>> TableAfter(const std::string& document,
                                                 const std::string& header) {
    // Stays empty when the header is not found, which the caller notices as a wrong number of
    // rows.
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(document);
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(header, 0) == 0) {
            inTable = true;
            std::getline(in, line);  // |---|---|
            continue;
        }
        if (!inTable) {
            continue;
        }
        // The first line that does not begin with a bar ends the table; later tables are not read.
        if (line.rfind("|", 0) != 0) {
            break;
        }
        std::vector<std::string> cells;
        // Each round starts just past a bar and skips one blank. In "| ab | cd |" the first round
        // has at 1 and end 4, giving "ab", then at becomes 6; the second has end 9, giving "cd",
        // and at 11 is the line's length. Without a closing bar the cell runs to the end of the
        // line. A blank and a bar inside a cell would split it.
        for (size_t at = 1; at < line.size();) {
            const size_t end = line.find(" |", at);
            cells.push_back(line.substr(at + 1, end - at - 1));
            at = end == std::string::npos ? line.size() : end + 2;
        }
        rows.push_back(cells);
    }
    return rows;
}

// Where the viewer's options are documented for users: one path, given by the build.
TEST(OptionDocumentTest, TheDocumentsTableHasARowForEachOptionInOrderSayingWhatItDoes) {
    std::ifstream in(QM_VIEWER_OPTIONS_DOCUMENT, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << QM_VIEWER_OPTIONS_DOCUMENT;
    std::ostringstream document;
    document << in.rdbuf();
    const auto rows = TableAfter(document.str(), "| Option | What it does |");
    const std::vector<ListenOption>& table = ListenOptionTable();
    // The rows are indexed by the table's positions below, so a differing count must stop the test
    // here.
    ASSERT_EQ(rows.size(), table.size()) << QM_VIEWER_OPTIONS_DOCUMENT;
    for (size_t i = 0; i < table.size(); ++i) {
        const ListenOption& option = table[i];
        // Builds the first cell as the document must write it: an option --a that takes N and
        // needs --b becomes `--a N` (with `--b`). A null value or needs leaves its part out.
        std::string shown = "`" + Narrow(option.name);
        if (option.value != nullptr) {
            shown += " " + Narrow(option.value);
        }
        shown += "`";
        if (option.needs != nullptr) {
            shown += " (with `" + Narrow(option.needs) + "`)";
        }
        ASSERT_GE(rows[i].size(), 2u);
        EXPECT_EQ(rows[i][0], shown);
        // The help text has to open the second cell, but the document may go on with more detail
        // after it.
        EXPECT_EQ(rows[i][1].rfind(Narrow(option.help), 0), 0u)
            << shown << " begins with \"" << Narrow(option.help) << "\", not with \""
            << rows[i][1].substr(0, 60) << "...\"";
    }
}

}  // namespace
