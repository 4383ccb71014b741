// SPDX-License-Identifier: MIT
// Predicting: the questions about a turn, made by the C++ from the turn's
// own steps, hide its steps until every one is answered. What the dialogue
// prints after the pair waits too, and so does the session's status, so
// that nothing on the page gives the answers away; every byte is in the
// streams all along.
var awaiting = null, heldOutput = null, heldStatus = "";
var asked = 0, right = 0;

function awaitingQuestions() { return awaiting !== null; }
function forgetQuestions() { awaiting = heldOutput = null; heldStatus = ""; }
function hideAwaited() {
  var section = awaiting && document.getElementById(awaiting);
  if (section) section.classList.add("awaiting");
}
function reveal() {
  var section = awaiting && document.getElementById(awaiting);
  if (section) section.classList.remove("awaiting");
  awaiting = null;
  (heldOutput || []).forEach(function (part) { queue(part[0], part[1]); });
  heldOutput = null;
  if (heldStatus) {
    var text = heldStatus;
    heldStatus = "";
    end(text);
  }
  drawn = true;
  schedule();
}
function ask(html) {
  reveal();  // questions left unanswered give way to the next turn's
  var box = $("questions");
  box.innerHTML = html;
  awaiting = box.firstElementChild.dataset.section;
  heldOutput = [];
  hideAwaited();
  fieldWanted = true;
}
function named(value) {
  if (value === "same") return "same group, nothing merges";
  if (value === "") return "no node";
  return value.split(" ").join(", ");
}
function answer(form, given) {
  if (form.dataset.done) return;
  form.dataset.done = "1";
  var correct = given === form.dataset.answer;
  asked++;
  if (correct) right++;
  $("score").textContent = right + " of " + asked + " right";
  var feedback = form.querySelector(".feedback");
  feedback.className = "feedback " + (correct ? "right" : "wrong");
  feedback.textContent = (correct ? "Right. " : "Not quite: the answer is " +
      named(form.dataset.answer) + ". ") + form.dataset.reason + ".";
  [].forEach.call(form.querySelectorAll("button"), function (b) { b.disabled = true; });
  if (!$("questions").querySelector("form.question:not([data-done])")) reveal();
}
$("predict").addEventListener("change", function () {
  if (this.checked) return;
  reveal();
  $("questions").textContent = "";
});
$("questions").addEventListener("click", function (event) {
  var button = event.target.closest("button[data-value]");
  if (!button) return;
  var form = button.form;
  if (form.dataset.kind !== "repointed") return answer(form, button.dataset.value);
  button.setAttribute("aria-pressed", button.getAttribute("aria-pressed") === "true"
                      ? "false" : "true");
});
$("questions").addEventListener("submit", function (event) {
  event.preventDefault();
  var form = event.target;
  var chosen = [].map.call(form.querySelectorAll("button[aria-pressed=true]"),
                           function (b) { return Number(b.dataset.value); });
  chosen.sort(function (x, y) { return x - y; });
  answer(form, chosen.join(" "));
});
