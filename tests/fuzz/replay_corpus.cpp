// SPDX-License-Identifier: GPL-3.0-or-later
// Replays seed corpora through a fuzz target without libFuzzer: every file
// of the folders named on the command line goes, in name order, to the
// LLVMFuzzerTestOneInput linked with this program, each in a buffer of
// exactly its size, as libFuzzer hands it over. The target's own checks
// abort on a broken promise, and in the sanitizer build ASan and UBSan stop
// at what they find, so a seed that crashes fails an ordinary test in
// every build. The name of each file is printed before it runs.
//
// A seed also does what it is there for: the target says what became of
// each input (KvelmarFuzzOutcome: a mesh "loaded" or "refused", options
// "accepted" or "refused"), and FOLDER.outcomes, beside the folder, gives
// each seed's by its file name, one "NAME OUTCOME" a line ("#" starts a
// comment). A seed with another outcome, a seed the list leaves out and a
// name the list gives with no such seed fail the replay: a seed whose mesh
// no longer loads reaches none of the code after the reader.
//
// Usage: replay_corpus FOLDER...   (a folder without files is an error)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
// What became of the last input, in a word.
extern "C" const char *KvelmarFuzzOutcome();

namespace {

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

using TOutcomes = std::map<std::string, std::string>; // seed's file name -> outcome

// FOLDER.outcomes; false when it cannot be read or a line is not "NAME OUTCOME".
bool ReadOutcomes(const std::filesystem::path &folder, TOutcomes &outcomes)
{
    const std::filesystem::path path =
        folder.parent_path() / (folder.filename().string() + ".outcomes");
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string name, outcome, more;
        if (!(words >> name))
            continue;
        if (!(words >> outcome) || (words >> more) || outcomes.count(name) != 0) {
            std::fprintf(stderr, "%s:%d: not \"NAME OUTCOME\", or a name given twice\n",
                         path.c_str(), number);
            return false;
        }
        outcomes[name] = outcome;
    }
    return true;
}

bool Replay(const std::filesystem::path &file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::vector<char> bytes(error ? 0 : size);
    std::ifstream in(file, std::ios::binary);
    if (error || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    // A buffer of its own and of exactly this size, so that ASan sees a
    // read past the end of the input.
    const auto input = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), input.get());
    std::printf("%s (%zu bytes)", file.c_str(), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
    std::printf(": %s\n", KvelmarFuzzOutcome());
    return true;
}

// Each seed's outcome against the list; every seed listed, nothing else.
bool AsListed(const std::filesystem::path &file, TOutcomes &expected)
{
    const std::string name = file.filename().string();
    const auto listed = expected.find(name);
    if (listed == expected.end()) {
        std::fprintf(stderr, "%s: not in the folder's .outcomes (it gave \"%s\")\n", file.c_str(),
                     KvelmarFuzzOutcome());
        return false;
    }
    const bool same = listed->second == KvelmarFuzzOutcome();
    if (!same)
        std::fprintf(stderr, "%s: \"%s\", not \"%s\"\n", file.c_str(), KvelmarFuzzOutcome(),
                     listed->second.c_str());
    expected.erase(listed);
    return same;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER...\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    bool asListed = true;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::path(argv[i]).lexically_normal();
        if (!std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, "%s is not a folder\n", argv[i]);
            return 1;
        }
        const std::vector<std::filesystem::path> files = FilesIn(folder);
        if (files.empty()) {
            std::fprintf(stderr, "%s holds no inputs\n", argv[i]);
            return 1;
        }
        TOutcomes expected;
        if (!ReadOutcomes(folder.has_filename() ? folder : folder.parent_path(), expected))
            return 1;
        for (const auto &file : files) {
            if (!Replay(file))
                return 1;
            asListed &= AsListed(file, expected);
            ++replayed;
        }
        for (const auto &[name, outcome] : expected) {
            std::fprintf(stderr, "%s: listed as \"%s\", but no such seed\n", name.c_str(),
                         outcome.c_str());
            asListed = false;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    if (!asListed) {
        std::fprintf(stderr, "seeds that did not do what their .outcomes say (above)\n");
        return 1;
    }
    return 0;
}
