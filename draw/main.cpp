// unionfind-draw: draws the forest of a unionfind session, live beside the
// dialogue as text, or as one HTML page.
#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "DrawFilter.h"

namespace {

const char* const kUsage =
    "Usage: unionfind-draw [OPTION]... [FILE]\n"
    "Draw the forest of a unionfind session read from FILE, or from standard\n"
    "input when FILE is absent or -.\n"
    "\n"
    "By default the session is copied to standard output as it arrives, with "
    "a\n"
    "drawing of the forest after every parent listing and after the closing\n"
    "line, so that  unionfind | unionfind-draw  is a session with pictures.\n"
    "\n"
    "      --html           write one self-contained HTML page instead\n"
    "  -o, --output=FILE    write to FILE instead of standard output\n"
    "      --max-nodes=N    draw sessions of at most N nodes (default 64);\n"
    "                       larger ones pass through undrawn\n"
    "      --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Colour is used when standard output is a terminal and NO_COLOR is unset.\n"
    "Exit status: 0 on success, 1 if the input could not be read or drawn or\n"
    "the output could not be written, 2 for a wrong option.\n";

int usageError(const std::string& message) {
  std::cerr << "unionfind-draw: " << message
            << "\nTry 'unionfind-draw --help' for more information.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  enum { kHtml = 256, kMaxNodes, kHelp, kVersion };
  const option options[] = {
      {"html", no_argument, nullptr, kHtml},
      {"output", required_argument, nullptr, 'o'},
      {"max-nodes", required_argument, nullptr, kMaxNodes},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0}};
  DrawOptions draw;
  std::string outputPath;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, ":o:", options, nullptr)) != -1;) {
    switch (c) {
      case kHtml:
        draw.html = true;
        break;
      case 'o':
        outputPath = optarg;
        break;
      case kMaxNodes: {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(optarg, &end, 10);
        if (errno != 0 || end == optarg || *end != '\0' || value < 1 ||
            value > 1'000'000)
          return usageError(std::string("--max-nodes wants a number from 1 "
                                        "to 1000000, not '") +
                            optarg + "'");
        draw.maxNodes = static_cast<int>(value);
        break;
      }
      case kHelp:
        std::cout << kUsage;
        return std::cout.flush() ? 0 : 1;
      case kVersion:
        std::cout << "unionfind-draw " UNIONFIND_VERSION "\n";
        return std::cout.flush() ? 0 : 1;
      case ':':
        return usageError(std::string("option '") + argv[optind - 1] +
                          "' needs an argument");
      default:
        return usageError(std::string("unknown option '") + argv[optind - 1] +
                          "'");
    }
  }
  if (argc - optind > 1) return usageError("only one FILE may be given");

  std::string inputName = "standard input";
  int input = STDIN_FILENO;
  if (optind < argc && std::strcmp(argv[optind], "-") != 0) {
    inputName = argv[optind];
    input = open(argv[optind], O_RDONLY | O_CLOEXEC);
    if (input < 0) {
      std::cerr << "unionfind-draw: cannot open " << inputName << ": "
                << std::strerror(errno) << '\n';
      return 1;
    }
  }
  const char* noColor = std::getenv("NO_COLOR");
  draw.colour = !draw.html && outputPath.empty() && isatty(STDOUT_FILENO) &&
                noColor == nullptr;
  // The drawings are written through file descriptors; std::cout stays
  // switched off so that the construction line the class prints when a turn
  // is replayed goes nowhere.
  std::cout.setstate(std::ios::badbit);
  return runDraw(draw, input, inputName, outputPath);
}
