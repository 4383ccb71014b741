// SPDX-License-Identifier: MIT
// Assignments as SCORM packages: the zip's checksum, the options of
// --scorm and their mistakes, and a package that replaces a file only when
// it is made. The package in a course site's run-time is tested in the
// browser (tests/browser/scorm_test.py).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DrawSupport.h"
#include "ScormPackage.h"
#include "ScratchFolder.h"
#include "StoredZip.h"

namespace {

// Reads in binary so that a package's bytes come back unchanged. A file that cannot be opened
// gives "", so a missing package shows up as a failed comparison in the caller, not as an
// exception.
std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StoredZipTest, ChecksumsAndRecordsEveryFile) {
  EXPECT_EQ(crc32Of("123456789"), 0xCBF43926ul);  // the standard check value
  EXPECT_EQ(crc32Of(""), 0ul);
  // One entry has contents and the other is empty and inside a folder, so both a path with a slash
  // and a zero length are recorded.
  const std::string zip = storedZip({{"a.txt", "hello"}, {"b/c.txt", ""}});
  // A local header has 30 fixed bytes before the name. With no extra field and no compression, the
  // first name starts at offset 30 and its contents follow directly, hence "a.txthello" as one
  // run.
  EXPECT_TRUE(zip.starts_with("PK\x03\x04"));
  // Two local headers, two central entries, then the end record saying 2.
  EXPECT_EQ(zip.find("a.txthello"), 30u);
  // The end record is 22 bytes long when it carries no comment, so its signature starts exactly
  // that far from the end.
  EXPECT_EQ(zip.substr(zip.size() - 22, 4), "PK\x05\x06");
  // Size - 12 is offset 10 of the end record, the low byte of the total number of entries.
  EXPECT_EQ(zip[zip.size() - 12], 2);
}

TEST(ScormPackageTest, PutsTheAssignmentInTheWebEditionsPageOnly) {
  // Three numbers leave the assignment at version 1, whose link names no version. That is why the
  // contents expected below have no v=, unlike those of packages made on the command line.
  ScormPackageOptions options{{7, 6, 5}, ScormVersion::k2004, 75};
  std::string problem;
  // The page has the charset meta, after which the assignment's own meta is expected, and the
  // save-answers button. The lesson page refused further down has neither.
  const std::string page =
      "<!DOCTYPE html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n"
      "<button id=\"save-answers\">";
  const auto zip = scormPackage(options, page, problem);
  ASSERT_TRUE(zip) << problem;
  // The text can be searched for in the zip itself because entries are stored uncompressed. Each &
  // of the link is escaped, as it stands in an attribute.
  EXPECT_NE(zip->find("<meta charset=\"utf-8\">\n<meta "
                      "name=\"unionfind-assignment\" content=\"assign=7&amp;"
                      "nodes=6&amp;turns=5&amp;pass=75&amp;scorm=2004\">\n"
                      "<title>"),
            std::string::npos);
  EXPECT_NE(scormManifest(options).find("<imsss:minNormalizedMeasure>0.75<"),
            std::string::npos);
  // A one-digit percentage needs its leading zero: 5 must become 0.05, as 0.5 would ask for half.
  // The value stays 5 for the package done by moves below.
  options.passPercent = 5;
  EXPECT_NE(scormManifest(options).find("<imsss:minNormalizedMeasure>0.05<"),
            std::string::npos);
  EXPECT_FALSE(scormPackage(options, "<html>a lesson page</html>", problem));
  EXPECT_EQ(problem, "it is not the web edition's page (unionfind.html)");
  // Done by moves: the page opens it as its link with &do=1 does, and the
  // course site lists it apart from the one done by predicting.
  options.byMoves = true;
  const auto byMoves = scormPackage(options, page, problem);
  ASSERT_TRUE(byMoves) << problem;
  EXPECT_NE(
      byMoves->find("content=\"assign=7&amp;nodes=6&amp;turns=5&amp;do=1&amp;"
                    "pass=5&amp;scorm=2004\">"),
      std::string::npos);
  const std::string manifest = scormManifest(options);
  EXPECT_NE(manifest.find("identifier=\"unionfind-assignment-7-6-5-do\""),
            std::string::npos);
  EXPECT_NE(manifest.find("<title>Union\u2013find assignment 7: 5 turns of 6 "
                          "nodes, done by moves</title>"),
            std::string::npos);
}

TEST(ScormPackageTest, OptionsAndTheirMistakes) {
  ScratchFolder scratch;
  const std::string page = scratch.write(
      "unionfind.html", "<meta charset=\"utf-8\">\n<b id=\"save-answers\">");
  const std::string old = scratch.write("old.zip", "the old package");
  const std::vector<std::string> assignment{"--assignment=1", "--nodes=4",
                                            "--turns=3"};
  struct Case {
    std::vector<std::string> extra;
    int status;
    std::string message;  // on standard error, "" for none
    // Options on the command line make an assignment of the latest version, hence v=3. As pass=
    // follows it directly, the default also shows that do=1 is absent unless --do was given.
    std::string inPackage = "&amp;v=3&amp;pass=";  // where it is made
  };
  // Status 1 is for a package that could not be made from the page given, status 2 for a mistake
  // in the options. Only the latter adds the hint about --help.
  for (const Case& c : {
           Case{{"--scorm", old, "--page", page}, 0, ""},
           Case{{"--do", "--scorm", old, "--page", page},
                0,
                "",
                "&amp;v=3&amp;do=1&amp;pass="},
           Case{{"--scorm", old, "--page", old},
                1,
                "cannot package '" + old +
                    "': it is not the web edition's page (unionfind.html)"},
           Case{{"--scorm=", "--page", page}, 2, "--scorm needs a FILE"},
           Case{{"--scorm", old, "--pass=101"},
                2,
                "--pass wants a percentage from 0 to 100, not '101'"},
           Case{{"--scorm", old, "--scorm-version=3"},
                2,
                "--scorm-version wants 1.2 or 2004, not '3'"},
           Case{{"--pass=50"},
                2,
                "--scorm-version, --pass and --page go with --scorm"},
           Case{{"--scorm", old, "--do=1"},
                2,
                "option '--do' doesn't allow an argument"},
       }) {
    // Put back for each case, since a case that succeeds leaves a real package here and the next
    // refusal would then seem to have written one.
    scratch.write("old.zip", "the old package");
    ChildOptions options;
    options.arguments = assignment;
    options.arguments.insert(options.arguments.end(), c.extra.begin(),
                             c.extra.end());
    const ChildResult result = runProgram(kDraw, "", options);
    EXPECT_EQ(result.exitCode, c.status) << c.extra[0];
    const std::string usage =
        c.status == 2 ? "\nTry 'unionfind-draw --help' for more information."
                      : "";
    EXPECT_EQ(result.err, c.message.empty()
                              ? ""
                              : "unionfind-draw: " + c.message + usage + "\n");
    EXPECT_EQ(result.out, "");
    const std::string written = contentsOf(old);
    // The zip signature must be there exactly when the program succeeded. After a refusal the file
    // must not have become a package.
    EXPECT_EQ(written.starts_with("PK\x03\x04"), c.status == 0) << written;
    if (c.status == 0) {
      EXPECT_NE(written.find(c.inPackage), std::string::npos) << c.extra[0];
    }
  }
  const std::string usage =
      "\nTry 'unionfind-draw --help' for more information.\n";
  // These cases run without the assignment's three options, which the loop above gives to every
  // case.
  struct Alone {
    std::vector<std::string> arguments;
    std::string message;
  };
  for (const Alone& a : {
           Alone{{"--scorm", old},
                 "--scorm goes with --assignment, --nodes and --turns"},
           Alone{{"--do"},
                 "--do goes with --assignment, --nodes and --turns, or with "
                 "--grade"},
           Alone{{"--html", "--do"},
                 "--do goes with --assignment, --nodes and --turns, or with "
                 "--grade"},
       }) {
    ChildOptions alone;
    alone.arguments = a.arguments;
    const ChildResult result = runProgram(kDraw, "", alone);
    EXPECT_EQ(result.exitCode, 2) << a.arguments[0];
    EXPECT_EQ(result.err, "unionfind-draw: " + a.message + usage);
  }
}

}  // namespace
