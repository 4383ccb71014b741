// SPDX-License-Identifier: MIT
// The ids of the page's elements that its scripts look up, each named
// here once: $ looks up no other, so that a misspelt id fails where it is
// looked up, and tests/page_ids_test.py checks each against the markup.
// This part comes first.
var PageIds = {
  // The shell's, each in web/shell.html once.
  shell: [
    // The head: the layout's sizes, and the lesson page's style and script.
    "layout-sizes", "lesson-style", "lesson-script",
    // The toolbar: the session, learning and sharing.
    "restart", "undo", "eof", "trace",
    "examples", "example-play", "seed", "at-once", "tour-open", "predict", "do-toggle", "score",
    "share", "share-link", "share-note", "save-transcript", "save-input", "save-lesson", "save-note",
    // The console, its field, and what stands under it.
    "about-example", "console", "console-said", "form", "line", "status", "field-note",
    "typing", "typing-note", "typing-stop",
    "assignment", "assignment-about", "learner-name", "save-answers", "questions",
    "doing", "do-prompt", "do-root", "do-confirm", "do-none", "do-same", "do-check",
    "do-feedback", "do-said", "do-score", "do-summary",
    // The tour, and the stage's place with the first screen's ways in.
    "tour", "tour-where", "tour-previous", "tour-next", "tour-close",
    "stage-home", "stage-empty", "way-tour", "way-example", "way-type",
    // The dialog that asks before an assignment is left.
    "leave", "leave-about", "leave-save", "leave-go", "leave-stay",
    // Below the workspace: every turn, the cost, the other rules.
    "drawings", "cost", "variants-home"
  ],
  // The stage's, which the lesson's C++ writes (lesson/HtmlPage.cpp) and
  // the first session puts in.
  stage: ["stage", "compare", "narration"]
};
