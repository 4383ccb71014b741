// SPDX-License-Identifier: MIT
// unionfind-draw: draws the forest of a unionfind session, live beside the
// dialogue as text, or as one HTML page.
#include <fcntl.h>
#include <getopt.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
#include "Practice.h"
#include "Report.h"

namespace {

std::string usage() {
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
         std::to_string(kMaxPageBytes >> 20) +
         ")\n"
         "\n"
         "Practice for the web edition's learners:\n"
         "      --assignment=SEED --nodes=N --turns=K\n"
         "                          print the link of an assignment, and its\n"
         "                          answer key: SEED from 0 to 4294967295, N "
         "from " +
         std::to_string(kMinAssignedNodes) + " to " +
         std::to_string(kMaxAssignedNodes) +
         ",\n"
         "                          K from " +
         std::to_string(kMinAssignedTurns) + " to " +
         std::to_string(kMaxAssignedTurns) +
         "\n"
         "      --grade FILE...     grade the answers files learners saved, "
         "and\n"
         "                          exit 1 if one claims a score it did not "
         "earn\n"
         "                          or cannot be read\n"
         "      --csv               with --grade, print CSV instead of a "
         "table\n"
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

// Reads optarg for option into value; returns the message of a usage error,
// or "".
std::string readNumber(const NumberOption& option, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(optarg, &end, 10);
  if (errno == 0 && end != optarg && *end == '\0' && value >= 1 &&
      value <= option.max)
    return "";
  return std::string(option.name) + " wants " + option.what + " from 1 to " +
         std::to_string(option.max) + ", not " + quote(optarg);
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
  kCsv
};

// What the command line asks for.
struct CommandLine {
  DrawOptions draw;
  std::string outputPath;           // empty for standard output
  const char* inputPath = nullptr;  // null for standard input
  // Practice: an assignment's three numbers as typed, or files to grade.
  std::optional<std::string> seed, nodes, turns;
  bool grade = false, csv = false;
  std::vector<const char*> files;
};

// Reads the value of --max-nodes or --max-page-size into draw; returns
// the message of a usage error, or "".
std::string readLimit(bool nodes, DrawOptions& draw) {
  long value;
  const std::string wrong =
      readNumber(nodes ? kMaxNodesOption : kMaxPageOption, value);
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

// Reads the options into command. Returns an exit status when the program
// is done: after --help or --version, or a usage error.
std::optional<int> readOptions(int argc, char** argv, CommandLine& command) {
  const option options[] = {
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
      {nullptr, 0, nullptr, 0}};
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, ":o:", options, nullptr)) != -1;) {
    switch (c) {
      case kHtml:
        command.draw.page = true;
        break;
      case kNoVariants:
        command.draw.variants = false;
        break;
      case 'o':
        command.outputPath = optarg;
        if (command.outputPath.empty())
          return usageError("the output FILE is empty");
        break;
      case kMaxNodes:
      case kMaxPageSize:
        if (const std::string wrong = readLimit(c == kMaxNodes, command.draw);
            !wrong.empty())
          return usageError(wrong);
        break;
      case kHelp:
        return printOut(usage());
      case kVersion:
        return printOut("unionfind-draw " UNIONFIND_VERSION "\n");
      case kAssignment:
        command.seed = optarg;
        break;
      case kNodes:
        command.nodes = optarg;
        break;
      case kTurns:
        command.turns = optarg;
        break;
      case kGrade:
        command.grade = true;
        break;
      case kCsv:
        command.csv = true;
        break;
      default:
        return refused(c, argv);
    }
  }
  if (command.csv && !command.grade)
    return usageError("--csv goes with --grade");
  if (command.grade) {
    if (optind == argc) return usageError("--grade needs the FILEs to grade");
    command.files.assign(argv + optind, argv + argc);
    return std::nullopt;
  }
  if (command.seed || command.nodes || command.turns) {
    if (!command.seed || !command.nodes || !command.turns)
      return usageError(
          "an assignment needs --assignment, --nodes and --turns together");
    if (optind < argc) return usageError("an assignment reads no FILE");
    return std::nullopt;
  }
  if (argc - optind > 1) return usageError("only one FILE may be given");
  if (optind < argc && std::strcmp(argv[optind], "-") != 0)
    command.inputPath = argv[optind];
  return std::nullopt;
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
  if (command.grade) {
    const Grading grading = gradeFiles(command.files, command.csv);
    const int written = printOut(grading.text);
    return written != 0 ? written : grading.status;
  }
  if (command.seed) {
    std::string problem;
    const std::optional<Assignment> assignment =
        readAssignment(*command.seed, *command.nodes, *command.turns, problem);
    if (!assignment) return usageError(problem);
    return printOut(assignmentSheet(*assignment));
  }
  return draw(command);
}
