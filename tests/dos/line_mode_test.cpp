// QUIL.EXE in DOSBox against build/quil, byte for byte: every whole-program
// run in line mode that DOS can express (help, banner, MONO, the setup-file
// rules, the cache modes, the four readers and their errors, Offset, the
// summary line, file errors), all in one DOSBox start. Each run has a
// directory of its own on both sides; standard output, the exit status,
// QUIL.SET and QUIL.BIN must be the same. Runs that need keys in the menu,
// or a parallel port (DOSBox has LPT1 at 378h and nothing answering), are
// compared with the simulated PC instead, given the same keys and ports.
#include <gtest/gtest.h>

#include <sstream>

#include "dos/child_process.h"
#include "dos/dosbox_run.h"
#include "dos/quil_runs.h"
#include "linux/scratch_directory.h"
#include "support/run_program.h"
#include "support/setup_files.h"

namespace quil::test {
namespace {

// Says which side a DOS run is held against. Linux starts build/quil as a child process in a
// scratch directory; Sim runs the program on the simulated PC, and of the two it is the one that
// gets the case's keys.
enum class Reference { Linux, Sim };

// Filled in by position in lineCases(), so the order of the fields matters: a new field belongs at
// the end, with a default, or the shorter entries would shift. A case's place in the vector also
// decides the name of its DOS directory.
struct LineCase {
    const char* name;
    std::vector<File> files;
    std::string words;   // the command line after the program's name
    std::string expect;  // a piece of the reference's output, so the run went where meant
    Reference reference = Reference::Linux;
    std::string keys = "\x1B";  // for the menu, should one open; Esc leaves it
};

// What a run leaves behind, in one form for DOS, Linux and the simulated PC. A file that is not
// there is nullopt and not an empty string, so a run that made an empty QUIL.BIN differs from one
// that made none, while two runs without the file agree.
struct Outcome {
    std::string output;
    int status = -1;
    std::optional<std::string> setupFile, cacheFile;
};

std::string setupFile(uint8_t romType, uint8_t split, uint8_t fileType, uint32_t offset = 0,
                      uint8_t cacheMode = CacheUpdate, uint8_t port = PortOff) {
    return bytes(setupFileWith(makeSetup(romType, split, fileType, offset, cacheMode, port)));
}

// Bytes 90 and 91 are written without a range check, so `file` must hold at least 92 bytes. It is
// taken by value: validMono can serve several cases and stays as it was.
std::string withMonoAndCurrent(std::string file, uint8_t mono, uint8_t current) {
    file[90] = char(mono);
    file[91] = char(current);
    return file;
}

// To be called after the run has ended, since it reads the files as they are now. Both are looked
// up whatever their case, so a Linux run that started with quil.set is still compared with the
// QUIL.SET of the DOS side.
Outcome outcomeIn(const std::string& directory, std::string output, int status) {
    return {std::move(output), status, fileNamed(directory, "QUIL.SET"), fileNamed(directory, "QUIL.BIN")};
}

// Splits at blanks alone and knows no quotes: "x.hex /h" gives two arguments, and an empty command
// line gives none rather than one empty argument.
std::vector<std::string> splitWords(const std::string& words) {
    std::istringstream in(words);
    std::vector<std::string> list;
    for (std::string word; in >> word;) list.push_back(word);
    return list;
}

// Standard output goes to a second scratch directory, which keeps it out of the directory the
// program works in. The case's keys are not passed on, so a case that depends on them must name
// Reference::Sim.
Outcome runOnLinux(const LineCase& c) {
    ScratchDirectory work, output;
    putFiles(work.path(), c.files);
    ChildLaunch launch;
    launch.arguments = {QUIL_LINUX_PROGRAM};
    for (const std::string& word : splitWords(c.words)) launch.arguments.push_back(word);
    launch.directory = work.path();
    launch.output = output / "stdout";
    launch.ownSession = true;  // no terminal: a menu is left as with Esc
    // The child has to end before outcomeIn reads its output and its two files.
    const int status = runChild(launch, 60000);
    return outcomeIn(work.path(), output.file("stdout"), status);
}

Outcome runOnSim(const LineCase& c) {
    sim::SimPc pc;
    putFiles(pc, c.files);
    pc.setKeyWaitLimit(1000);
    pushKeyBytes(pc, c.keys);
    Outcome outcome;
    // The tail of a DOS command line begins with the blank after the program's name, so "MONO" is
    // handed over as " MONO"; without words the tail is empty.
    outcome.status = runProgram(pc, c.words.empty() ? "" : " " + c.words);
    outcome.output = pc.consoleOutput();
    // Asking first keeps a file that was never made apart from an empty one: the optional then
    // stays nullopt, as fileNamed leaves it on the other sides.
    if (pc.hasFile("QUIL.SET")) outcome.setupFile = bytes(pc.file("QUIL.SET"));
    if (pc.hasFile("QUIL.BIN")) outcome.cacheFile = bytes(pc.file("QUIL.BIN"));
    return outcome;
}

// C:\T00, C:\T01, ... (8.3 names).
std::string runDirectory(size_t index) { return (index < 10 ? "T0" : "T") + std::to_string(index); }

// Everything on C: before DOSBox starts; the batch runs the cases in turn.
std::vector<std::string> prepareDosRuns(const DosboxRun& dosbox, const std::vector<LineCase>& cases) {
    // QUIL.EXE lies once in the root of C: and is started by its full path, because each case
    // changes to its own directory first.
    dosbox.copyFile(QUIL_DOS_PROGRAM, "QUIL.EXE");
    putStatusLadder(dosbox);
    std::vector<std::string> batch;
    for (size_t i = 0; i < cases.size(); ++i) {
        // The index is the only link between a case and its results. dosOutcome builds the same
        // name from it, so both must go through the cases in one order.
        const std::string directory = runDirectory(i);
        putFiles(dosbox.onDrive(directory), cases[i].files);
        // Every case gets a key file, also those compared with Linux: should a menu open
        // unexpectedly, the default Esc is there to be read from the redirected input.
        dosbox.putFile(directory + "/KEYS.KEY", cases[i].keys);
        batch.push_back("CD \\" + directory);
        // For the first case this gives "CD \T00" and then "C:\QUIL.EXE /h <KEYS.KEY >OUT.TXT".
        // The redirected files have relative names and so land in the case's directory, where they
        // do not disturb the comparison, which looks at QUIL.SET and QUIL.BIN by name.
        batch.push_back("C:\\QUIL.EXE " + cases[i].words + " <KEYS.KEY >OUT.TXT");
        // Must follow QUIL.EXE directly: the next program to end would replace the exit status DOS
        // holds.
        for (const std::string& line : captureStatus("RC.TXT")) batch.push_back(line);
    }
    return batch;
}

// Valid only after the batch has run, as OUT.TXT and RC.TXT are written by it.
Outcome dosOutcome(const DosboxRun& dosbox, size_t index) {
    const std::string directory = runDirectory(index);
    return outcomeIn(dosbox.onDrive(directory), dosbox.file(directory + "/OUT.TXT"),
                     readStatus(dosbox.file(directory + "/RC.TXT")));
}

std::string shown(const std::optional<std::string>& file) {
    return file ? std::to_string(file->size()) + " bytes" : "missing";
}

// Uses EXPECT throughout, so one run reports its status, output and both files even when the first
// of them already differs.
void expectSame(const Outcome& reference, const Outcome& dos) {
    EXPECT_EQ(dos.status, reference.status);
    EXPECT_EQ(dos.output, reference.output);
    EXPECT_EQ(dos.setupFile, reference.setupFile)
        << "QUIL.SET: DOS " << shown(dos.setupFile) << ", reference " << shown(reference.setupFile);
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes; EXPECT_EQ would print
    // both images, 8192 bytes or more each.
    EXPECT_TRUE(dos.cacheFile == reference.cacheFile)
        << "QUIL.BIN: DOS " << shown(dos.cacheFile) << ", reference " << shown(reference.cacheFile);
}

// One record of 16 bytes, 00h to 0Fh, at 0100h. Its checksum makes all bytes add up to 0 modulo
// 256: 10h + 01h + 00h + 00h + 78h for the data is 89h, and 77h completes it.
const std::string Intel16At0100 = ":10010000000102030405060708090A0B0C0D0E0F77\r\n:00000001FF\r\n";
// Sixteen bytes at 00F0h and one more at 0100h, so the data runs without a gap across a 256-byte
// boundary and ends on its far side.
const std::string Intel17 = ":1000F000000102030405060708090A0B0C0D0E0F88\r\n:01010000AA54\r\n:00000001FF\r\n";

// One Motorola S record of `type` ('1', '2' or '3') with its count and checksum.
std::string sRecord(char type, uint32_t address, const std::string& data) {
    // S1 has 2 address bytes, S2 has 3 and S3 has 4. Any other type would give a wrong width, as
    // it is not checked.
    const int addressBytes = type - '0' + 1;
    // The count takes in the address, the data and the checksum but not itself. It is a single
    // byte, so an S1 record can carry at most 252 data bytes.
    std::vector<uint8_t> body{uint8_t(addressBytes + data.size() + 1)};
    for (int i = addressBytes - 1; i >= 0; --i) body.push_back(uint8_t(address >> (8 * i)));
    body.insert(body.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : body) sum += b;
    // The checksum is the complement of the sum's low byte. For S1 at 1020h with AAh BBh the sum
    // 05h + 10h + 20h + AAh + BBh is 19Ah, so the byte is 65h and the line reads S1051020AABB65.
    body.push_back(uint8_t(~sum));
    std::string line = std::string("S") + type;
    char digits[3];
    for (uint8_t b : body) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        line += digits;
    }
    return line + "\r\n";
}

std::string pattern(size_t size) {
    std::string data(size, 0);
    // Within 256 bytes no value repeats, as 7 is odd, and i >> 8 shifts each following block by
    // one: byte 0 is 00h and byte 256 is 01h. Data misplaced by a whole block therefore shows in
    // the comparison.
    for (size_t i = 0; i < size; ++i) data[i] = char(i * 7 + (i >> 8));
    return data;
}

// Each entry holds copies of its files, so nothing in the result refers to the locals here. Keys
// that contain 00h need the s suffix, or the string would end at the first of them. After an
// escape such as \x4D the literal is closed and reopened when the next key is a hex digit, like
// the c of "co8100".
std::vector<LineCase> lineCases() {
    using namespace std::string_literals;
    const std::string set2764Intel = setupFile(Rom2764, Split1x1, FileIntel);
    // A whole 2764 image, 0000h to 1FFFh. The 55h filling makes the bytes an update left alone
    // visible. One byte at 2000h already lies outside, which is why that case expects out of range
    // data.
    const std::string cache55 = std::string(8192, 0x55);
    // Setups 0 and 4 differ in ROM, split, file type, offset and cache mode, so the result tells
    // which one was used. "a.bin 4" puts three binary bytes at offset 10h, that is 10h to 12h,
    // hence the expected highest 000012h.
    SetupBlock twoSetups{};
    twoSetups.storedSetups[0] = makeSetup(Rom27040, Split1x1, FileIntel, 0, CacheUpdate, PortOff);
    twoSetups.storedSetups[4] = makeSetup(Rom2764, Split2x1, FileBinary, 0x10, CacheNew00, PortOff);
    const std::string twoSetupsFile(reinterpret_cast<const char*>(twoSetups.bytes()), SetupFileSize);
    // Settings far from an all-zero block, so that a MONO run which lost some of them when writing
    // the file back on one side would show up in QUIL.SET.
    std::string validMono = bytes(
        setupFileWith(makeSetup(Rom27256, Split2x1, FileMotorola, 0x012345, CacheNew00, PortLpt2, DelaysOn), 3, 0));
    validMono[91] = 1;
    const std::string zero(92, 0);
    // Here the offset is taken off the record's address: data at 1100h with offset 1000h lands at
    // 0100h, and its 16 bytes end at the expected 00010Fh.
    auto intel = [&](std::string hex, uint8_t cacheMode = CacheUpdate, uint32_t offset = 0, uint8_t port = PortOff) {
        return std::vector<File>{{"QUIL.SET", setupFile(Rom2764, Split1x1, FileIntel, offset, cacheMode, port)},
                                 {"QUIL.BIN", cache55},
                                 {"PROG.HEX", std::move(hex)}};
    };
    // As intel, but with the file type free and the cache mode left at update. Several cases cross
    // the end of the image on purpose: five bytes of hex text from 1FFEh leave room for two, and
    // 8200 binary bytes are 8 too many.
    auto typed = [&](uint8_t fileType, std::string data, uint32_t offset = 0) {
        return std::vector<File>{{"QUIL.SET", setupFile(Rom2764, Split1x1, fileType, offset)},
                                 {"QUIL.BIN", cache55},
                                 {"PROG.DAT", std::move(data)}};
    };
    // Shows only that a run came to its end; what it did to the image is judged by expectSame.
    const std::string done = "===== Done";
    // clang-format off
    return {
        // Help and banner.
        {"help", {}, "/h", "Command line syntax"},
        {"help in capitals with a digit", {}, "/H 5", "Command line syntax"},
        {"help after a file name", {}, "x.hex /h", "Command line syntax"},
        {"help between digits", {}, "3 /h 4", "Command line syntax"},
        {"a longer word is a file name", {}, "/HELP", "Getting setup file", Reference::Sim},
        // MONO.
        {"mono, no setup file", {}, "MONO", "Monochrome mode is ON"},
        {"mono, digit ignored", {}, "mono 5", "Monochrome mode is ON"},
        {"mono, valid file", {{"QUIL.SET", validMono}}, "MONO", "Monochrome mode is ON"},
        {"mono, flag set", {{"QUIL.SET", withMonoAndCurrent(validMono, 0x81, 1)}}, "MONO", "Monochrome mode is OFF"},
        {"mono, digit first", {{"QUIL.SET", validMono}}, "3 MONO", "Monochrome mode is ON"},
        {"mono, 91 bytes", {{"QUIL.SET", std::string(91, 0x11)}}, "MONO 3", "Monochrome mode is ON"},
        {"mono, 93 bytes", {{"QUIL.SET", std::string(93, 0x01)}}, "MONO", "Monochrome mode is ON"},
        {"mono, current setup out of range", {{"QUIL.SET", withMonoAndCurrent(validMono, 0, 10)}}, "MONO 2",
         "Monochrome mode is ON"},
        // The setup file's rules.
        // The menu left with Esc: on the simulated PC, since build/quil refuses a
        // run without a terminal that would open the menu.
        {"no setup file: the menu, left", {{"PROG.BIN", "\x11\x22"}}, "prog.bin 3", "Getting setup file", Reference::Sim},
        {"93-byte setup file: the menu, left", {{"QUIL.SET", std::string(93, 0x01)}, {"PROG.HEX", Intel16At0100}},
         "PROG.HEX", "Getting setup file", Reference::Sim},
        {"a digit selects the setup for this run", {{"QUIL.SET", twoSetupsFile}, {"A.BIN", "\x01\x02\x03"}},
         "a.bin 4", "000003h new bytes - highest 000012h"},
        {"edit without setup file: the menu, left", {}, "edit", "Getting setup file", Reference::Sim},
        {"menu: Enter saves a new setup file", {}, "", "Saving setup file", Reference::Sim, "\r"},
        {"menu: the settings chosen serve the download", {{"PROG.BIN", std::string("\x11\x22", 2)}}, "prog.bin 3",
         "000002h new bytes", Reference::Sim, "rrrrrrfffccpppp\r"},
        {"menu: a bad setup file edited from setup 0", {{"QUIL.SET", std::string(93, 0x01)}}, "5",
         "Saving setup file", Reference::Sim, "d\r"},
        // Whole editor runs: keys in, QUIL.BIN out.
        {"editor: offset, hex, text and fill",
         {{"QUIL.SET", setupFile(Rom2764, Split1x1, FileBinary)}, {"QUIL.BIN", pattern(8192)}}, "EDIT",
         "Closing cache file", Reference::Sim,
         "o1000\rhdead\ro1ff0\rtHello, World\x1Bo10\rf\x00\x4D\x00\x4D\x00\x4D\r\x1B"s},
        {"editor: copy a marked block",
         {{"QUIL.SET", setupFile(Rom2764, Split1x1, FileIntel, 0x8000)}, {"QUIL.BIN", pattern(8192)}}, "edit",
         "Closing cache file", Reference::Sim,
         "o8020\rc\x00\x4D\x00\x4D\x00\x4D" "co8100\r\r\x1B"s},
        {"editor: no cache file yet", {{"QUIL.SET", setupFile(Rom2764, Split1x1, FileBinary, 0, CacheNewFF)}}, "EDIT",
         "Opening cache file", Reference::Sim, "ta\x1B\x1B"},
        {"editor: an accepted setup command saves and reopens",
         {{"QUIL.SET", bytes(setupFileWith(makeSetup(Rom27128, Split1x1, FileBinary), 2))},
          {"QUIL.BIN", pattern(0x4000)}},
         "EDIT", "Saving setup file", Reference::Sim, "hab\rsr\rhcd\x1B\x1B"},
        {"editor: without setup file the menu first", {}, "EDIT", "Saving setup file", Reference::Sim,
         "rrrrrr\rt1\x1B\x1B"},
        // Cache modes.
        {"update", intel(Intel17), "PROG.HEX", "Opening cache file"},
        {"update, cache missing", {{"QUIL.SET", set2764Intel}, {"PROG.HEX", Intel17}}, "prog.hex", "Opening cache"},
        {"new (FF)", intel(Intel17, CacheNewFF), "PROG.HEX", "Creating cache file"},
        {"new (00)", intel(Intel17, CacheNew00), "PROG.HEX", "new bytes"},
        {"update, cache named in another case",
         {{"quil.set", set2764Intel}, {"Quil.Bin", std::string(8192, 0x5A)}, {"prog.hex", Intel17}}, "PROG.HEX",
         done},
        {"new (FF), input missing after the cache was made",
         {{"QUIL.SET", setupFile(Rom2764, Split1x1, FileIntel, 0, CacheNewFF)}}, "MISSPELT.HEX", "File not found"},
        // Intel Hex.
        {"intel: extended linear address", intel(":020000040000FA\r\n:0100200033AC\r\n:00000001FF\r\n"), "prog.hex",
         done},
        {"intel: checksum error", intel(":10010000000102030405060708090A0B0C0D0E0F78\r\n"), "prog.hex", "Intel"},
        {"intel: junk", intel(":1001000000010203\r\nJunk\r\n"), "prog.hex", "Intel"},
        {"intel: offset", intel(":10110000000102030405060708090A0B0C0D0E0F67\r\n:00000001FF\r\n", CacheUpdate, 0x1000),
         "prog.hex", "highest 00010Fh"},
        // Motorola S.
        {"motorola: S1, S2, S3",
         typed(FileMotorola,
               "S0030000FC\r\n" + sRecord('1', 0x0000, pattern(16)) + sRecord('2', 0x000100, "\x55\x66") +
                   sRecord('3', 0x00001FFE, "\x77\x88\x99") + "S9030000FC\r\n"),
         "prog.dat", done},
        {"motorola: junk", typed(FileMotorola, "S1130000000102030405060708090A0B0C0D0E0F74\r\nStart of junk\r\n"),
         "prog.dat", "Incorrect Motorola S format"},
        {"motorola: offset", typed(FileMotorola, sRecord('1', 0x1020, "\xAA\xBB") + "S9030000FC\r\n", 0x1000),
         "prog.dat", done},
        // Hex text and binary.
        {"hex text", typed(FileHex, "12 34\r\n56 7 89x ab"), "prog.dat", done},
        {"hex text at the offset", typed(FileHex, "0102030405", 0x1FFE), "prog.dat", done},
        {"binary", typed(FileBinary, pattern(300)), "prog.dat", "00012Ch bytes"},
        {"binary filling a 27256",
         {{"QUIL.SET", setupFile(Rom27256, Split1x1, FileBinary)}, {"ROM.BIN", pattern(32768)}}, "rom.bin",
         "008000h bytes"},
        {"binary longer than the image", typed(FileBinary, pattern(8200)), "prog.dat", done},
        // The summary line.
        {"only address 0", intel(":01000000AA55\r\n"), "prog.hex", "000001h bytes\r\n"},
        {"all data beyond the image", intel(":0120000011CE\r\n"), "prog.hex", "out of range data ignored"},
        {"highest exactly 000100h", intel(":01010000AA54\r\n"), "prog.hex", "highest 000100h"},
        // File errors and names.
        {"missing input", {{"QUIL.SET", set2764Intel}}, "MISSING.HEX", "File not found"},
        {"slash as separator", {{"QUIL.SET", set2764Intel}, {"WORK/PROG.HEX", Intel16At0100}}, "WORK/PROG.HEX", done},
        {"missing directory, backslash", {{"QUIL.SET", set2764Intel}}, "nodir\\prog.hex", "Path not found"},
        {"a directory as input", {{"QUIL.SET", set2764Intel}, {"SUB/", ""}}, "SUB", "Access denied"},
        {"names whatever their case", {{"quil.set", set2764Intel}, {"Work/prog.hex", Intel16At0100}},
         "work\\prog.hex", done},
        // Ports: DOSBox has LPT1 at 378h and no LPT2 to LPT4.
        {"port auto: nobody answers", intel(Intel16At0100, CacheUpdate, 0, PortAuto), "PROG.HEX",
         "Quillon must be:\r\n", Reference::Sim},
        {"port LPT1: nobody answers", intel(Intel16At0100, CacheUpdate, 0, PortLpt1), "PROG.HEX", "Quillon must be:",
         Reference::Sim},
        {"port LPT2: absent", intel(Intel16At0100, CacheUpdate, 0, PortLpt2), "PROG.HEX", "ERROR", Reference::Sim},
    };
    // clang-format on
}

TEST(DosLineMode, QuilExeRunsAsTheLinuxBuildByteForByte) {
    std::string why;
    // Skips rather than fails where the tools are missing. No screen is asked for, because output
    // goes to files.
    if (!dosProgramReady(false, why)) GTEST_SKIP() << why;
    const std::vector<LineCase> cases = lineCases();

    DosboxRun dosbox;
    // Stops the test here on failure, since without the batch no case has results to compare.
    ASSERT_TRUE(dosbox.run(prepareDosRuns(dosbox, cases))) << dosbox.failure();
    for (size_t i = 0; i < cases.size(); ++i) {
        const LineCase& c = cases[i];
        SCOPED_TRACE(std::string(c.name) + " (QUIL " + c.words + ", in C:\\" + runDirectory(i) + ")");
        const Outcome reference = c.reference == Reference::Linux ? runOnLinux(c) : runOnSim(c);
        // Checked on the reference alone, as expectSame then demands the same output from DOS.
        // Without it, a case in which both sides stop early with the same error would pass
        // unnoticed.
        EXPECT_NE(reference.output.find(c.expect), std::string::npos) << reference.output;
        expectSame(reference, dosOutcome(dosbox, i));
    }
    std::cout << "[ DOSBox   ] " << cases.size() << " runs of QUIL.EXE in " << dosbox.seconds() << " s\n";
}

}  // namespace
}  // namespace quil::test
