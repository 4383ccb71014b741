// SPDX-License-Identifier: MIT
#include "Questions.h"

#include "HtmlText.h"

namespace {

// Limits the field to the session's node numbers: with 8 nodes it takes 0 to 7. The label is
// escaped but the name is not, so a name must be plain text.
std::string nodeField(const std::string& name, const std::string& label,
                      int nodes) {
  return "<label>" + escape(label) +
         " <input type=\"number\" inputmode=\"numeric\" min=\"0\" max=\"" +
         std::to_string(nodes - 1) + "\" name=\"" + name + "\"></label>";
}

// Each kind's field names are what its answer is read back by, so they must stay in step with the
// code that checks it.
std::string controls(const Question& question, int nodes) {
  switch (question.kind) {
    case QuestionKind::kRoot:
      return nodeField("root", "root", nodes);
    case QuestionKind::kRepointed:
      return "<label>nodes <input type=\"text\" name=\"repointed\" "
             "autocomplete=\"off\" spellcheck=\"false\"></label> "
             "<small>separated by spaces; none if empty</small>";
    case QuestionKind::kUnion: {
      std::string html = "<span class=\"outcome\">" +
                         nodeField("loser", "root", nodes) + " " +
                         nodeField("winner", "goes under root", nodes) +
                         "</span><span class=\"reasons\">";
      // The radios share one name, so only one reason can be chosen. The value speaks of the
      // winner's group and the label of the loser's: "larger" is shown as "because its group is
      // smaller".
      for (const auto& [value, label] :
           {std::pair{"larger", "because its group is smaller"},
            std::pair{"tie", "a tie, won by the first node's root"},
            std::pair{"same", "already one group: nothing merges"}})
        html +=
            std::string("<label><input type=\"radio\" name=\"how\" value=\"") +
            value + "\"> " + label + "</label>";
      return html + "</span>";
    }
    // No max here, since a count of links is not a node number and nodes - 1 does not bound it.
    case QuestionKind::kLinks:
      return "<label>links <input type=\"number\" inputmode=\"numeric\" "
             "min=\"0\" name=\"links\"></label>";
    case QuestionKind::kParents: {
      std::string cells = "<span class=\"cells\">";
      // Every field has the same name, so only its position tells its node: the third value is the
      // parent of node 2.
      for (int node = 0; node < nodes; ++node)
        cells += "<label><span>" + std::to_string(node) +
                 "</span><input type=\"number\" inputmode=\"numeric\" "
                 "min=\"0\" max=\"" +
                 std::to_string(nodes - 1) +
                 "\" name=\"parent\" aria-label=\"parent of " +
                 std::to_string(node) + "\"></label>";
      return cells + "</span>";
    }
  }
  return "";
}

}  // namespace

// Puts each question's controls in a fieldset of its own, with the feedback and the score left
// empty. The prompt is escaped here, while the controls go in as finished markup.
std::string questionsForm(const std::string& sectionId,
                          const std::vector<Question>& questions, int nodes) {
  std::string html =
      "<form class=\"questions\" data-section=\"" + escape(sectionId) + "\">\n";
  for (const Question& question : questions) {
    html += "<fieldset class=\"question\" data-kind=\"" +
            std::string(kindName(question.kind)) + "\"><legend>" +
            escape(promptOf(question, nodes)) +
            "</legend>\n<p class=\"controls\">" + controls(question, nodes) +
            "</p>\n<p class=\"feedback\"></p>\n</fieldset>\n";
  }
  return html +
         "<p><button type=\"submit\">Check my answers</button> "
         "<span class=\"turn-score\" role=\"status\"></span></p>\n</form>\n";
}
