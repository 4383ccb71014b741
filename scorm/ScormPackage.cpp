// SPDX-License-Identifier: MIT
#include "ScormPackage.h"

#include <string>

#include "StoredZip.h"

namespace {

// Turns an assignment and the web page into a SCORM package held in memory. scormPackage first has
// withAssignment check the page and put the settings in it, and stops there with the problem if
// the page is not the expected one. It then zips that page with the manifest from scormManifest.
// The run-time version and the pass mark go into both the manifest and the page, from the same
// options, so the site and the page's script work to the same values.
std::string titleOf(const ScormPackageOptions& options) {
  const Assignment& assignment = options.assignment;
  return "Union\u2013find assignment " + std::to_string(assignment.seed) +
         ": " + std::to_string(assignment.turns) + " turns of " +
         std::to_string(assignment.nodes) + " nodes" +
         (options.byMoves ? ", done by moves" : "");
}

// Seed 7, 8 nodes and 5 turns done by moves give "unionfind-assignment-7-8-5-do". It starts with a
// letter because an XML identifier may not start with a digit. The pass mark and the SCORM version
// are not part of it.
std::string identifierOf(const ScormPackageOptions& options) {
  const Assignment& assignment = options.assignment;
  return "unionfind-assignment-" + std::to_string(assignment.seed) + "-" +
         std::to_string(assignment.nodes) + "-" +
         std::to_string(assignment.turns) + (options.byMoves ? "-do" : "");
}

// What the two versions' manifests differ in: their schemas, and how the
// item says what passes.
struct ManifestVersion {
  // Ends with the ">" that closes the manifest's start tag, so scormManifest puts its attributes
  // before this text and adds no bracket of its own.
  const char* schemas;  // the manifest's namespaces and schema locations
  const char* schemaVersion;
  // The two versions spell it with a different case, scormtype and scormType, and XML names are
  // case-sensitive.
  const char* scoType;  // the resource's attribute that makes it a sco
};
constexpr ManifestVersion k1p2Manifest{
    "    xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
    "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"
    "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
    "    xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 "
    "imscp_rootv1p1p2.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 "
    "adlcp_rootv1p2.xsd\">\n",
    "1.2", "adlcp:scormtype"};
constexpr ManifestVersion k2004Manifest{
    "    xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"\n"
    "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_v1p3\"\n"
    "    xmlns:imsss=\"http://www.imsglobal.org/xsd/imsss\"\n"
    "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
    "    xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imscp_v1p1 "
    "imscp_v1p1.xsd http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd "
    "http://www.imsglobal.org/xsd/imsss imsss_v1p0.xsd\">\n",
    "2004 4th Edition", "adlcp:scormType"};

// The item's pass mark: 1.2's mastery score in percent, or 2004's
// objective satisfied by a scaled score.
std::string passMark(const ScormPackageOptions& options) {
  // Expected to be 0 to 100; the text built below has the right form just for that range.
  const int pass = options.passPercent;
  if (options.version == ScormVersion::k1p2)
    return "        <adlcp:masteryscore>" + std::to_string(pass) +
           "</adlcp:masteryscore>\n";
  // Two decimals put together as text, with no floating point: 80 gives "0.80" and 5 gives "0.05",
  // where the added zero keeps it from reading as 0.5. 100 needs its own case, or it would read
  // "0.100".
  const std::string measure =
      pass == 100
          ? "1"
          : "0." + std::string(pass < 10 ? "0" : "") + std::to_string(pass);
  return "        <imsss:sequencing>\n"
         "          <imsss:objectives>\n"
         "            <imsss:primaryObjective objectiveID=\"score\" "
         "satisfiedByMeasure=\"true\">\n"
         "              <imsss:minNormalizedMeasure>" +
         measure +
         "</imsss:minNormalizedMeasure>\n"
         "            </imsss:primaryObjective>\n"
         "          </imsss:objectives>\n"
         "        </imsss:sequencing>\n";
}

// The page with the assignment (as its link gives it, &do=1 where it is done
// by moves), its pass mark and the run-time's version in a meta element, where
// the page's script finds them; data, not script, so nothing of the package
// runs but the page's own code.
std::optional<std::string> withAssignment(const ScormPackageOptions& options,
                                          std::string_view page,
                                          std::string& problem) {
  // The line break is part of the match, so a page saved with CRLF line ends is not recognised.
  // The second search, for the save-answers element, tells the page from others that merely have
  // the same charset line.
  constexpr std::string_view kAnchor = "<meta charset=\"utf-8\">\n";
  const auto at = page.find(kAnchor);
  if (at == std::string_view::npos ||
      page.find("id=\"save-answers\"") == std::string_view::npos) {
    problem = "it is not the web edition's page (unionfind.html)";
    return std::nullopt;
  }
  std::string content =
      assignmentFragment(options.assignment, options.byMoves) +
      "&pass=" + std::to_string(options.passPercent) +
      "&scorm=" + (options.version == ScormVersion::k1p2 ? "1.2" : "2004");
  std::string escaped;
  // In an attribute a bare & would start a character reference, so "&pass=80" is written
  // "&amp;pass=80" and the browser gives the script the plain form back. No other character is
  // replaced, so content must hold no double quote, which would end the attribute.
  for (char c : content)
    escaped += c == '&' ? std::string("&amp;") : std::string(1, c);
  // The new element goes straight after the charset line, which keeps the charset declaration near
  // the start of the page, where browsers look for it.
  std::string result(page.substr(0, at + kAnchor.size()));
  result +=
      "<meta name=\"unionfind-assignment\" content=\"" + escaped + "\">\n";
  result += page.substr(at + kAnchor.size());
  return result;
}

}  // namespace

std::optional<ScormVersion> scormVersionNamed(std::string_view name) {
  if (name == "1.2") return ScormVersion::k1p2;
  if (name == "2004") return ScormVersion::k2004;
  return std::nullopt;
}

std::string scormManifest(const ScormPackageOptions& options) {
  const ManifestVersion& version =
      options.version == ScormVersion::k1p2 ? k1p2Manifest : k2004Manifest;
  const std::string title = titleOf(options);
  const std::string page(kScormPageName);
  // The parts refer to each other by identifier: default="course" names the organization, and the
  // item's identifierref="page" names the resource. Change one and its partner must follow. The
  // values go in unescaped, which holds as they are fixed words and numbers.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<manifest identifier=\"" +
         identifierOf(options) + "\" version=\"1\"\n" + version.schemas +
         "  <metadata>\n"
         "    <schema>ADL SCORM</schema>\n"
         "    <schemaversion>" +
         version.schemaVersion +
         "</schemaversion>\n"
         "  </metadata>\n"
         "  <organizations default=\"course\">\n"
         "    <organization identifier=\"course\">\n"
         "      <title>" +
         title +
         "</title>\n"
         "      <item identifier=\"assignment\" identifierref=\"page\">\n"
         "        <title>" +
         title + "</title>\n" + passMark(options) +
         "      </item>\n"
         "    </organization>\n"
         "  </organizations>\n"
         "  <resources>\n"
         "    <resource identifier=\"page\" type=\"webcontent\" " +
         version.scoType + "=\"sco\" href=\"" + page +
         "\">\n"
         "      <file href=\"" +
         page +
         "\"/>\n"
         "    </resource>\n"
         "  </resources>\n"
         "</manifest>\n";
}

std::optional<std::string> scormPackage(const ScormPackageOptions& options,
                                        std::string_view page,
                                        std::string& problem) {
  auto packaged = withAssignment(options, page, problem);
  if (!packaged) return std::nullopt;
  // SCORM looks for the manifest under exactly this name at the root of the zip. The page's entry
  // has the name the manifest's href gives, both from kScormPageName.
  return storedZip({{"imsmanifest.xml", scormManifest(options)},
                    {std::string(kScormPageName), std::move(*packaged)}});
}
