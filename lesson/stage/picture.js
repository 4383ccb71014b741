// SPDX-License-Identifier: MIT
// A picture for slides: the stage at its stop, standing alone, in the
// scheme shown, its styles inlined and its title and caption as text; as
// SVG, or as PNG at twice the stage's size. It is named after the stop:
// unionfind-turn-12-step-3.svg.
var Picture = (function () {
  var kStyles = ["fill", "stroke", "stroke-width", "stroke-dasharray", "opacity",
                 "font-size", "font-family", "font-weight", "text-anchor",
                 "dominant-baseline", "vector-effect", "marker-end"];
  // text in lines of at most most characters, broken between words.
  function lines(text, most) {
    var out = [], line = "";
    text.split(" ").forEach(function (word) {
      if (line && (line + " " + word).length > most) { out.push(line); line = word; }
      else line = line ? line + " " + word : word;
    });
    return line ? out.concat(line) : out;
  }
  // The picture of the drawing svg shown in box, with title and caption.
  function of(svg, box, title, captionText) {
    var bounds = box.getBoundingClientRect(), width = Math.round(bounds.width);
    var height = Math.round(bounds.height), font = getComputedStyle(document.body);
    var caption = lines(captionText, Math.max(20, Math.floor(width / 10)));
    var top = 40, bottom = 12 + 24 * caption.length;
    var picture = make("svg", null, { width: width, height: top + height + bottom,
                                      viewBox: "0 0 " + width + " " + (top + height + bottom) });
    make("rect", picture, { width: "100%", height: "100%", fill: font.backgroundColor });
    var heading = make("text", picture, { x: 12, y: 28, fill: font.color, "font-size": 22,
                                          "font-weight": "bold", "font-family": font.fontFamily });
    heading.textContent = title;
    var drawing = svg.cloneNode(true), live = svg.querySelectorAll("*");
    var copied = drawing.querySelectorAll("*");
    for (var i = 0; i < live.length; ++i) {
      var style = getComputedStyle(live[i]), inline = "";
      kStyles.forEach(function (name) {
        var value = style.getPropertyValue(name);
        if (value) inline += name + ":" + value.replace(/"/g, "'") + ";";
      });
      copied[i].setAttribute("style", inline);
      copied[i].removeAttribute("class");
      if (live[i].tagName === "circle") copied[i].setAttribute("r", parseFloat(style.r) || Layout.radius());
    }
    drawing.removeAttribute("aria-hidden");
    drawing.setAttribute("x", 0);
    drawing.setAttribute("y", top);
    drawing.setAttribute("width", width);
    drawing.setAttribute("height", height);
    drawing.removeAttribute("style");
    picture.appendChild(drawing);
    caption.forEach(function (line, k) {
      var text = make("text", picture, { x: 12, y: top + height + 22 + 24 * k, fill: font.color,
                                         "font-size": 18, "font-family": font.fontFamily });
      text.textContent = line;
    });
    return { text: new XMLSerializer().serializeToString(picture), width: width,
             height: top + height + bottom };
  }
  // Saves blob as a file named name, as a download.
  function saveFile(blob, name) {
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }
  // Saves the picture of svg in box as name.svg, or as name.png if asked.
  function save(svg, box, name, png) {
    var picture = of(svg, box, $("stage-title").textContent, $("stage-caption").textContent);
    var blob = new Blob([picture.text], { type: "image/svg+xml" });
    if (!png) return saveFile(blob, name + ".svg");
    var image = new Image(), canvas = document.createElement("canvas");
    canvas.width = picture.width * 2;
    canvas.height = picture.height * 2;
    image.onload = function () {
      var context = canvas.getContext("2d");
      context.scale(2, 2);
      context.drawImage(image, 0, 0);
      canvas.toBlob(function (blob) { saveFile(blob, name + ".png"); }, "image/png");
    };
    image.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(picture.text);
  }
  return { save: save, saveFile: saveFile };
})();
