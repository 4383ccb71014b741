// SPDX-License-Identifier: MIT
// unionfind-draw: draws the forest of a unionfind session, live beside the
// dialogue as text, or as one HTML page.
#include <fcntl.h>
#include <getopt.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Destination.h"
#include "DrawFilter.h"
#include "Messages.h"
#include "Output.h"
#include "Package.h"
#include "Practice.h"
#include "Report.h"

namespace {

// The help's part for drawing.
std::string drawingUsage() {
  return "Usage: unionfind-draw [OPTION]... [FILE]\n"
         "Draw the forest of a unionfind session read from FILE, or from "
         "standard\n"
         "input when FILE is absent or -.\n"
         "\n"
         "By default the session is copied to standard output as it arrives, "
         "with "
         "a\n"
         "drawing of the forest after every parent listing and after the "
         "closing\n"
         "line, so that  unionfind | unionfind-draw  is a session with "
         "pictures.\n"
         "\n"
         "      --html              write one self-contained HTML page, which\n"
         "                          steps through every turn; with -o, "
         "standard\n"
         "                          output still gets the text drawing\n"
         "      --no-variants       leave out of the page each session's "
         "pairs under\n"
         "                          the other union and find rules\n"
         "  -o, --output=FILE       write to FILE, replacing it only once the\n"
         "                          output is complete\n"
         "      --max-nodes=N       draw sessions of at most N nodes "
         "(default " +
         std::to_string(kMaxDrawnNodes) +
         ");\n"
         "                          larger ones pass through undrawn\n"
         "      --max-page-size=M   let a page take at most M MiB (default " +
         std::to_string(kMaxPageBytes >> 20) + ")\n";
}

// The help's part for assignments and grading.
std::string practiceUsage() {
  return "Practice for the web edition's learners:\n"
         "      --assignment=SEED --nodes=N --turns=K\n"
         "                          print the link of an assignment, and its\n"
         "                          answer key: SEED from 0 to 4294967295,\n"
         "                          N from " +
         std::to_string(kMinAssignedNodes) + " to " +
         std::to_string(kMaxAssignedNodes) + ", K from " +
         std::to_string(kMinAssignedTurns) + " to " +
         std::to_string(kMaxAssignedTurns) +
         "\n"
         "      --scorm=FILE.zip    with an assignment, write it as a SCORM "
         "package\n"
         "                          for a course site, instead of its sheet\n"
         "      --scorm-version=V   the package's SCORM version: 1.2 (the "
         "default)\n"
         "                          or 2004 (4th edition)\n"
         "      --do                with an assignment, done by moves in the "
         "web\n"
         "                          edition's do-it-yourself mode, instead of "
         "by\n"
         "                          predicting: its link, key or package; "
         "with\n"
         "                          --grade, exit 1 if a file was not done by "
         "moves\n"
         "      --pass=PERCENT      the score that passes, 0 to 100 (default " +
         std::to_string(kDefaultPassPercent) +
         ")\n"
         "      --page=FILE         the web edition's page to package "
         "(default: the\n"
         "                          one installed with unionfind-draw)\n"
         "      --grade FILE...     grade the answers files learners saved, "
         "and\n"
         "                          exit 1 if one claims a score it did not "
         "earn\n"
         "                          or cannot be read\n"
         "      --grade --assignment=SEED --nodes=N --turns=K FILE...\n"
         "                          the same, and exit 1 if a file answers "
         "another\n"
         "                          assignment than the one --assignment "
         "hands\n"
         "                          out now (version 3)\n"
         "      --csv               with --grade, print CSV instead of a "
         "table\n"
         "  -o, --output=FILE       as for a drawing; the drawing's other "
         "options\n"
         "                          go with neither\n";
}

std::string usage() {
  return drawingUsage() + "\n" + practiceUsage() +
         "\n"
         "      --help              show this help and exit\n"
         "      --version           show the version and exit\n"
         "\n"
         "Colour is used when standard output is a terminal and NO_COLOR is "
         "unset.\n"
         "Exit status: 0 on success, 1 if the input could not be read or drawn "
         "or\n"
         "the output could not be written, 2 for a wrong option.\n";
}

int usageError(const std::string& message) {
  report(message + "\nTry 'unionfind-draw --help' for more information.");
  return 2;
}

// The option getopt_long just refused, as the user typed it: a short one
// by its letter, a long one without the value given to it. getopt_long
// gives a long option's value in optopt ('o' for --output too), and 0 for
// one it does not know.
std::string refusedOption(char** argv) {
  const std::string_view typed = argv[optind - 1];
  const bool isLong = optopt == 0 || optopt > UCHAR_MAX ||
                      (optopt == 'o' && typed.starts_with("--"));
  if (!isLong) return std::string("-") + static_cast<char>(optopt);
  return std::string(typed.substr(0, typed.find('=')));
}

// An option that takes a whole number from 1 to max.
struct NumberOption {
  const char* name;
  const char* what;  // what the number counts, for the message
  long max;
};
constexpr NumberOption kMaxNodesOption{"--max-nodes", "a number", 1'000'000};
constexpr NumberOption kMaxPageOption{"--max-page-size", "a number of MiB",
                                      1'048'576};

// Reads text, given to option, into value; returns the message of a usage
// error, or "".
std::string readNumber(const NumberOption& option, const char* text,
                       long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  if (errno == 0 && end != text && *end == '\0' && value >= 1 &&
      value <= option.max)
    return "";
  return std::string(option.name) + " wants " + option.what + " from 1 to " +
         std::to_string(option.max) + ", not " + quote(text);
}

// A program started with one of its standard descriptors closed would open
// a file in its place: messages meant for standard error would then go into
// the output. Such a descriptor gets /dev/null, opened the other way round,
// so that using it still fails with EBADF, as it would have closed.
void openClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (opened != fd) std::_Exit(1);
  }
}

// Writes text to standard output; returns the exit status.
int printOut(const std::string& text) {
  std::cout << text;
  if (std::cout.flush()) return 0;
  report("cannot write to standard output", errno);
  return 1;
}

bool isSameRegularFile(const struct stat& a, const struct stat& b) {
  return S_ISREG(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether path names the same regular file as the open descriptor input.
bool isSameFile(const std::string& path, int input) {
  struct stat out, in;
  return stat(path.c_str(), &out) == 0 && fstat(input, &in) == 0 &&
         isSameRegularFile(in, out);
}

// Whether standard output is the regular file that input reads: writing to
// it would overwrite what is still unread, or, appending, feed itself.
bool outputIsInput(int input) {
  struct stat out, in;
  return fstat(STDOUT_FILENO, &out) == 0 && fstat(input, &in) == 0 &&
         isSameRegularFile(in, out);
}

// The long options that have no short form.
enum LongOption {
  kHtml = 256,
  kNoVariants,
  kMaxNodes,
  kMaxPageSize,
  kHelp,
  kVersion,
  kAssignment,
  kNodes,
  kTurns,
  kGrade,
  kCsv,
  kScorm,
  kScormVersion,
  kPass,
  kPage,
  kDo
};

const option kOptions[] = {
    {"html", no_argument, nullptr, kHtml},
    {"no-variants", no_argument, nullptr, kNoVariants},
    {"output", required_argument, nullptr, 'o'},
    {"max-nodes", required_argument, nullptr, kMaxNodes},
    {"max-page-size", required_argument, nullptr, kMaxPageSize},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"assignment", required_argument, nullptr, kAssignment},
    {"nodes", required_argument, nullptr, kNodes},
    {"turns", required_argument, nullptr, kTurns},
    {"grade", no_argument, nullptr, kGrade},
    {"csv", no_argument, nullptr, kCsv},
    {"scorm", required_argument, nullptr, kScorm},
    {"scorm-version", required_argument, nullptr, kScormVersion},
    {"pass", required_argument, nullptr, kPass},
    {"page", required_argument, nullptr, kPage},
    {"do", no_argument, nullptr, kDo},
    {nullptr, 0, nullptr, 0}};

// An option as given: getopt_long's value for it, and its argument.
struct GivenOption {
  int id;
  const char* value;
};

// The option's long name, for messages.
std::string optionName(int id) {
  for (const option& o : kOptions)
    if (o.name != nullptr && o.val == id) return std::string("--") + o.name;
  return "";
}

// What the command line asks for: a drawing, an assignment's sheet or
// grades.
struct CommandLine {
  enum class Mode { kDraw, kAssignment, kPackage, kGrade } mode = Mode::kDraw;
  DrawOptions draw;
  std::string outputPath;           // empty for standard output
  const char* inputPath = nullptr;  // null for standard input
  Assignment assignment;            // the sheet's, or the package's
  GradingRequest grading;
  // An assignment as a SCORM package, where scormPath is not empty.
  std::string scormPath, pagePath;
  ScormPackageOptions package;
  bool byMoves = false;  // the assignment is done by moves
};

bool isPackageOption(int id) {
  return id == kScorm || id == kScormVersion || id == kPass || id == kPage;
}
constexpr std::string_view kPackageOptionsAlone =
    "--scorm-version, --pass and --page go with --scorm";
constexpr std::string_view kDoAlone =
    "--do goes with --assignment, --nodes and --turns, or with --grade";
constexpr std::string_view kScormAlone =
    "--scorm goes with --assignment, --nodes and --turns";

// Reads an option of the package into command; returns the message of a
// usage error, or "".
std::string readPackageOption(const GivenOption& given, CommandLine& command) {
  const std::string_view value = given.value;
  if (given.id == kScorm || given.id == kPage) {
    (given.id == kScorm ? command.scormPath : command.pagePath) = value;
    return value.empty() ? optionName(given.id) + " needs a FILE" : "";
  }
  if (given.id == kScormVersion) {
    const auto version = scormVersionNamed(value);
    if (version) command.package.version = *version;
    return version ? ""
                   : "--scorm-version wants 1.2 or 2004, not " + quote(value);
  }
  int percent = -1;
  const auto [end, error] =
      std::from_chars(value.data(), value.data() + value.size(), percent);
  if (error != std::errc() || end != value.data() + value.size() ||
      percent < 0 || percent > 100)
    return "--pass wants a percentage from 0 to 100, not " + quote(value);
  command.package.passPercent = percent;
  return "";
}

// Reads the value of --max-nodes or --max-page-size into draw; returns
// the message of a usage error, or "".
std::string readLimit(const GivenOption& given, DrawOptions& draw) {
  const bool nodes = given.id == kMaxNodes;
  long value;
  const std::string wrong =
      readNumber(nodes ? kMaxNodesOption : kMaxPageOption, given.value, value);
  if (!wrong.empty()) return wrong;
  if (nodes) {
    draw.maxNodes = static_cast<int>(value);
  } else {
    draw.maxPageBytes = static_cast<std::size_t>(value) << 20;
  }
  return "";
}

// The usage error of the option getopt_long refused as c.
int refused(int c, char** argv) {
  if (c == ':')
    return usageError("option " + quote(refusedOption(argv)) +
                      " needs a value");
  // getopt_long gives a long option's own value for one that was given a
  // value it takes none of.
  if (optopt >= kHtml)
    return usageError("option " + quote(refusedOption(argv)) +
                      " doesn't allow an argument");
  return usageError("unknown option " + quote(refusedOption(argv)));
}

// Reads the options every mode shares, -o and --csv's refusal, into
// command. Returns the message of a usage error, or "".
std::string readShared(const GivenOption& given, CommandLine& command) {
  if (given.id == kCsv) return "--csv goes with --grade";
  command.outputPath = given.value;
  return command.outputPath.empty() ? "the output FILE is empty" : "";
}

using Files = std::vector<const char*>;

// The options of a drawing: the ways to draw, and one FILE to read.
std::optional<int> readDrawing(const std::vector<GivenOption>& options,
                               const Files& files, CommandLine& command) {
  for (const GivenOption& given : options) {
    std::string wrong;
    if (given.id == kHtml) {
      command.draw.page = true;
    } else if (given.id == kNoVariants) {
      command.draw.variants = false;
    } else if (given.id == kMaxNodes || given.id == kMaxPageSize) {
      wrong = readLimit(given, command.draw);
    } else if (isPackageOption(given.id)) {
      wrong = given.id == kScorm ? kScormAlone : kPackageOptionsAlone;
    } else if (given.id == kDo) {
      wrong = kDoAlone;
    } else {
      wrong = readShared(given, command);
    }
    if (!wrong.empty()) return usageError(wrong);
  }
  if (files.size() > 1) return usageError("only one FILE may be given");
  if (!files.empty() && std::strcmp(files[0], "-") != 0)
    command.inputPath = files[0];
  return std::nullopt;
}

// The three numbers of an assignment as typed, taken from the options.
struct AssignmentNumbers {
  std::optional<std::string> seed, nodes, turns;

  // Whether given is one of them.
  bool take(const GivenOption& given) {
    if (given.id == kAssignment) seed = given.value;
    if (given.id == kNodes) nodes = given.value;
    if (given.id == kTurns) turns = given.value;
    return given.id == kAssignment || given.id == kNodes || given.id == kTurns;
  }
  bool any() const { return seed || nodes || turns; }
  // The assignment, or the message of a usage error in problem.
  std::optional<Assignment> read(std::string& problem) const {
    if (!seed || !nodes || !turns) {
      problem =
          "an assignment needs --assignment, --nodes and --turns together";
      return std::nullopt;
    }
    return readAssignment(*seed, *nodes, *turns, problem);
  }
};

// The options of a mode that takes -o and the assignment's numbers, and
// refuses the drawing's: an assignment's sheet, or grading. Reads the
// numbers into numbers and, for grading, --csv into csv.
std::optional<int> readPractice(const std::vector<GivenOption>& options,
                                AssignmentNumbers& numbers, bool* csv,
                                CommandLine& command) {
  const char* mode = csv ? "--grade" : "an assignment";
  for (const GivenOption& given : options) {
    if (numbers.take(given) || given.id == kGrade) continue;
    if (given.id == kDo) {  // takes no value
      command.byMoves = true;
    } else if (given.id == kCsv && csv) {
      *csv = true;
    } else if (given.id == kCsv || given.id == 'o') {
      if (const std::string wrong = readShared(given, command); !wrong.empty())
        return usageError(wrong);
    } else {
      return usageError("option " + quote(optionName(given.id)) +
                        " does not go with " + mode);
    }
  }
  return std::nullopt;
}

// An assignment's sheet, or with --scorm, its package.
std::optional<int> readAssignmentSheet(const std::vector<GivenOption>& options,
                                       const Files& files,
                                       CommandLine& command) {
  std::vector<GivenOption> sheet;
  bool packageOptions = false;
  for (const GivenOption& given : options) {
    if (!isPackageOption(given.id)) {
      sheet.push_back(given);
      continue;
    }
    packageOptions = packageOptions || given.id != kScorm;
    if (const std::string wrong = readPackageOption(given, command);
        !wrong.empty())
      return usageError(wrong);
  }
  if (packageOptions && command.scormPath.empty())
    return usageError(std::string(kPackageOptionsAlone));
  AssignmentNumbers numbers;
  if (const auto done = readPractice(sheet, numbers, nullptr, command))
    return done;
  if (!command.scormPath.empty() && !command.outputPath.empty())
    return usageError("-o does not go with --scorm, which names the package");
  std::string problem;
  const std::optional<Assignment> assignment = numbers.read(problem);
  if (!assignment) return usageError(problem);
  if (!files.empty()) return usageError("an assignment reads no FILE");
  command.mode = command.scormPath.empty() ? CommandLine::Mode::kAssignment
                                           : CommandLine::Mode::kPackage;
  command.assignment = *assignment;
  command.package.byMoves = command.byMoves;
  return std::nullopt;
}

std::optional<int> readGrading(const std::vector<GivenOption>& options,
                               const Files& files, CommandLine& command) {
  AssignmentNumbers numbers;
  GradingRequest& grading = command.grading;
  if (const auto done = readPractice(options, numbers, &grading.csv, command))
    return done;
  if (numbers.any()) {
    std::string problem;
    grading.set = numbers.read(problem);
    if (!grading.set) return usageError(problem);
  }
  if (files.empty()) return usageError("--grade needs the FILEs to grade");
  command.mode = CommandLine::Mode::kGrade;
  grading.paths = files;
  grading.byMoves = command.byMoves;
  grading.outputPath = command.outputPath;
  return std::nullopt;
}

// Reads the options into command, each mode's by its own reader. Returns
// an exit status when the program is done: after --help or --version, or a
// usage error.
std::optional<int> readOptions(int argc, char** argv, CommandLine& command) {
  std::vector<GivenOption> options;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, ":o:", kOptions, nullptr)) != -1;) {
    if (c == kHelp) return printOut(usage());
    if (c == kVersion)
      return printOut("unionfind-draw " UNIONFIND_VERSION "\n");
    if (c == '?' || c == ':') return refused(c, argv);
    options.push_back({c, optarg});
  }
  const Files files(argv + optind, argv + argc);
  const auto given = [&options](int id) {
    return std::any_of(options.begin(), options.end(),
                       [id](const GivenOption& o) { return o.id == id; });
  };
  if (given(kGrade)) return readGrading(options, files, command);
  if (given(kAssignment) || given(kNodes) || given(kTurns))
    return readAssignmentSheet(options, files, command);
  return readDrawing(options, files, command);
}

// Draws what command asks for; returns the exit status.
int draw(CommandLine& command) {
  DrawOptions& draw = command.draw;
  std::string inputName = "standard input";
  int input = STDIN_FILENO;
  if (command.inputPath != nullptr) {
    inputName = quote(command.inputPath);
    input = open(command.inputPath, O_RDONLY | O_CLOEXEC);
    if (input < 0) {
      report("cannot open " + inputName, errno);
      return 1;
    }
  }
  // A page named with -o leaves standard output to the text drawing, so
  // that a session recorded as a page is seen live as well.
  // Standard output named as a file, as /dev/stdout, is standard output.
  const std::string& outputPath = command.outputPath;
  const bool hasOutput =
      !outputPath.empty() && descriptorNamedBy(outputPath) != STDOUT_FILENO;
  Output standardOutput, file;
  if (hasOutput) {
    if (isSameFile(outputPath, input)) {
      report("cannot write to " + quote(outputPath) + ": it is the input");
      return 1;
    }
    if (!file.open(outputPath)) return 1;
  }
  draw.text = !draw.page || hasOutput;
  const bool textToStandardOutput = draw.text && (draw.page || !hasOutput);
  if ((textToStandardOutput || !hasOutput) && outputIsInput(input)) {
    report(
        input == STDIN_FILENO
            ? std::string("standard output is the same file as standard input")
            : "standard output is the input " + inputName);
    return 1;
  }
  // With the page in a file, it is the main output: a reader of the live
  // view that goes away must not end the recording, so its going is an
  // error the page outlives.
  if (draw.page && hasOutput) std::signal(SIGPIPE, SIG_IGN);
  draw.colour = textToStandardOutput && isatty(STDOUT_FILENO) &&
                std::getenv("NO_COLOR") == nullptr;
  // UTF-8's lines and arrows only where the locale's character set is UTF-8.
  std::setlocale(LC_CTYPE, "");
  draw.ascii = std::string_view(nl_langinfo(CODESET)) != "UTF-8";
  Output& pageOutput = hasOutput ? file : standardOutput;
  Output& textOutput = textToStandardOutput ? standardOutput : file;
  return runDraw(draw, input, inputName, draw.text ? &textOutput : nullptr,
                 draw.page ? &pageOutput : nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  openClosedStandardDescriptors();
  // A file-size limit makes a write fail with EFBIG, which is reported, and
  // leaves the old file in place, instead of killing the program mid-page.
  std::signal(SIGXFSZ, SIG_IGN);
  CommandLine command;
  if (const std::optional<int> done = readOptions(argc, argv, command))
    return *done;
  switch (command.mode) {
    case CommandLine::Mode::kGrade:
      return gradeFiles(command.grading);
    case CommandLine::Mode::kAssignment:
      return printSheet(command.assignment, command.byMoves,
                        command.outputPath);
    case CommandLine::Mode::kPackage:
      command.package.assignment = command.assignment;
      return writePackage(command.package, command.scormPath, command.pagePath);
    case CommandLine::Mode::kDraw:
      break;
  }
  return draw(command);
}
