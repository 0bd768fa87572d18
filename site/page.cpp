/*
 * Wraps a main part the caller has already built into a complete HTML page, and holds the text of
 * the stylesheet that page links to. page_html writes in document order into one buffer: head,
 * site links, neighbour links, heading, note, main part, footer. Strings from the frame go in
 * through text(), while fixed markup and the main part are appended as they stand. No state is
 * kept between calls. The stylesheet and the pages meet only in element names, classes and
 * data-key values, so renaming one of these in the markup means renaming it in the stylesheet too.
 */
#include "site/page.hpp"

namespace nimbo {

namespace {
// Appends one anchor for a neighbouring page. The rel value and the arrows are literals and go in
// as markup; the address and the title come from data and go through text().
void link(Html& out, const PageLink& l, Html::Literal rel, Html::Literal arrow_before, Html::Literal arrow_after) {
    // An empty href means there is no neighbour: month_page leaves its PageLink untouched in that
    // case. Returning here keeps an anchor with no target out of the page.
    if (l.href.empty()) return;
    out += "<a rel=\"";
    out += rel;
    out += "\" href=\"";
    out.text(l.href);
    out += "\">";
    out += arrow_before;
    out.text(l.text);
    out += arrow_after;
    out += "</a>";
}
}  // namespace

// The views in the frame are read only during the call and the result owns its bytes, so a caller
// may pass views of its own locals, as month_page does with its title.
std::string page_html(const PageFrame& f, const Html& main) {
    Html out;
    // The 1024 bytes are an allowance for the frame around main. It only spares regrowth, so a
    // long station name or note needs no change here.
    out.reserve(main.size() + 1024);
    // The charset stands ahead of the title because the title can hold UTF-8, and browsers look
    // for the declaration only near the start of the file. Without the viewport line a phone would
    // lay the page out at a desktop width, and the stylesheet's narrow rules would not apply.
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>";
    out.text(f.title);
    // A page titled with the station's own name shows it once. Otherwise the two are joined by an
    // em dash, written as its UTF-8 bytes, so "May 1990" at "Hilltop" becomes "May 1990 —
    // Hilltop".
    if (f.title != f.station) {
        out += " \xE2\x80\x94 ";
        out.text(f.station);
    }
    out += "</title>\n<link rel=\"stylesheet\" href=\"";
    // Nothing is put between root and the file name, so a root that is not empty must end in a
    // slash: "../" gives "../style.css" and "" gives "style.css".
    out.text(f.root);
    out.text(kStylesheetName);
    out += "\"/>\n</head>\n<body>\n<header>\n<nav aria-label=\"Site\"><a href=\"";
    out.text(f.root);
    out += "index.html\">";
    out.text(f.station);
    out += "</a> <a href=\"";
    out.text(f.root);
    out += "records.html\">Records</a></nav>\n";
    // The element is opened only if at least one neighbour exists, so a page without any gets no
    // empty navigation landmark. With just one, link() skips the other.
    if (!f.prev.href.empty() || !f.next.href.empty()) {
        out += "<nav aria-label=\"Previous and next\" class=\"steps\">";
        // The byte strings are the UTF-8 left and right arrows; the left one goes before the
        // earlier title and the right one after the later title, each pointing outward.
        link(out, f.prev, "prev", "\xE2\x86\x90 ", "");
        link(out, f.next, "next", "", " \xE2\x86\x92");
        out += "</nav>\n";
    }
    out += "<h1>";
    out.text(f.title);
    out += "</h1>\n";
    // The note is empty by default, and then the whole paragraph is left out.
    if (!f.note.empty()) {
        out += "<p class=\"units\">";
        out.text(f.note);
        out += "</p>\n";
    }
    out += "</header>\n<main>\n";
    // Main goes in without escaping, so its elements must be balanced: one left open would swallow
    // the footer.
    out += main;
    out += "</main>\n<footer><p>Made with nimbolarium from the month files of ";
    out.text(f.station);
    out += ".</p></footer>\n</body>\n</html>\n";
    // take() is called on an rvalue, so out is spent here and nothing may be appended to it
    // afterwards.
    return std::move(out).take();
}

// Returns a view of a string literal, which stays valid for the whole run. Colours are custom
// properties on the root element, and their order matters: the light values come first, the dark
// block overrides them for screens only, and the print block comes last to override the light ones
// on paper. A chart mark and its legend swatch usually share one rule that sets both fill and
// background, because SVG shapes take the first and HTML spans the second.
std::string_view site_stylesheet() {
    // Narrow day rows are placed by child position. Of seven tracks, children 1 to 7 fill the
    // first line, the 8th restarts at track 2 so that 8 to 13 fill the second, and the 14th and
    // 15th share the third; adding or removing a day column means changing these numbers. The
    // table.days rules there are as specific as the table.fold rules before them, so for a table
    // with both classes the later position decides. A closing parenthesis followed directly by a
    // double quote would end this raw string.
    return R"(/* The station's pages: one column that fits a phone, tables that fold into cards where they
   are too wide for it, charts that scale with the page, and black on white in print. */
*, *::before, *::after { box-sizing: border-box; }
/* The page's colours, light and dark; every chart mark and text at least 3:1 against the page
   and every text 4.5:1. */
:root { color-scheme: light dark;
  --bg: #fff; --fg: #1b1b1b; --muted: #4a4a4a; --link: #0b4f9c; --visited: #5b2a86; --rule: #2c4a6b;
  --line: #c9d2dc; --head: #e6edf4; --grid: #dde3e9; --axis: #4a4a4a; --bar: #1f3550; --normal: #7891ae;
  --record: #e3e9ef; --record-edge: #7a8796; --warm: #b3261e; --cool: #1d5fbf; --total: #1d5fbf; --nline: #5c5c5c; }
@media screen and (prefers-color-scheme: dark) {
  :root { --bg: #14181d; --fg: #e6eaee; --muted: #aeb8c2; --link: #8ab4f8; --visited: #c9a3f0; --rule: #6f8fb3;
    --line: #39424c; --head: #222a33; --grid: #2b333c; --axis: #aeb8c2; --bar: #f2f5f8; --normal: #4f6b8a;
    --record: #252d36; --record-edge: #8494a5; --warm: #ff8a80; --cool: #8ab4f8; --total: #8ab4f8; --nline: #b8c0c8; }
}
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0 auto; padding: 0 1rem 2rem; max-width: 72rem;
  font: 1rem/1.45 system-ui, sans-serif; color: var(--fg); background: var(--bg);
  overflow-wrap: break-word;
}
a { color: var(--link); }
a:visited { color: var(--visited); }
a:focus-visible { outline: 3px solid var(--link); outline-offset: 2px; }
header { border-bottom: 2px solid var(--rule); margin-bottom: 1rem; }
nav { display: flex; flex-wrap: wrap; gap: 0.25rem 1.25rem; padding-top: 0.75rem; }
nav.steps { justify-content: space-between; }
h1 { font-size: 1.6rem; margin: 0.5rem 0 0.75rem; }
h2 { font-size: 1.25rem; margin: 1.75rem 0 0.5rem; }
footer { margin-top: 2.5rem; font-size: 0.875rem; color: var(--muted); }
table { border-collapse: collapse; margin: 0.5rem 0 1rem; font-variant-numeric: tabular-nums; }
caption { text-align: left; font-weight: 600; padding-bottom: 0.25rem; }
th, td { padding: 0.2rem 0.5rem; border-bottom: 1px solid var(--line); vertical-align: top; }
td { overflow-wrap: break-word; }
time { white-space: nowrap; }
thead th { background: var(--head); text-align: left; border-bottom: 2px solid var(--rule); }
td.n { text-align: right; white-space: nowrap; }
th[scope="row"] { text-align: left; white-space: nowrap; font-weight: 600; }
table.figures th[scope="row"], table.normals th[scope="row"] { white-space: normal; }
table.figures thead th + th, table.normals thead th + th { text-align: right; }
td.blank { color: var(--muted); }
tr.total th, tr.total td { font-weight: 600; border-top: 2px solid var(--rule); }
td[data-key="comment"] { min-width: 12rem; }
table.days td { text-align: right; white-space: nowrap; }
table.days td[data-key="wind"], table.days td[data-key="cloud"], table.days td[data-key="comment"] {
  text-align: left; white-space: normal; }
figure { margin: 1rem 0 1.5rem; max-width: 44rem; break-inside: avoid; }
figure svg.chart { display: block; width: 100%; height: auto; }
@media screen and (min-width: 60rem) {
  div.pair { display: grid; grid-template-columns: 1fr 1fr; gap: 0 2.5rem; align-items: start; }
}
svg.pc { display: block; width: 100%; height: auto; font-family: inherit; }
svg.pc .bg { fill: var(--bg); }
svg.pc text { fill: var(--fg); }
svg.pc .yl { text-anchor: end; }
svg.pc .xl { text-anchor: middle; }
svg.pc .grid { stroke: var(--grid); stroke-width: 1; }
svg.pc .axis, svg.pc .tick { stroke: var(--axis); stroke-width: 1.5; fill: none; }
svg.pc .bar, .key.k-bar { fill: var(--bar); background: var(--bar); }
svg.pc .normal, .key.k-normal { fill: var(--normal); background: var(--normal); }
svg.pc .recband { fill: var(--record); stroke: var(--record-edge); stroke-width: 1; }
.key.k-record { background: var(--record); border: 1px solid var(--record-edge); }
svg.pc .rec-hi, .key.k-rec-hi { fill: var(--warm); background: var(--warm); }
svg.pc .rec-lo, .key.k-rec-lo { fill: var(--cool); background: var(--cool); }
svg.pc .col, .key.k-col { fill: var(--total); background: var(--total); }
svg.pc .dry, .key.k-dry { fill: var(--axis); background: var(--axis); }
svg.pc .total { stroke: var(--total); stroke-width: 3; fill: none; }
svg.pc .nline, svg.pc .nlevel { stroke: var(--nline); stroke-width: 2.5; stroke-dasharray: 7 4; fill: none; }
svg.pc .nlevel { stroke-dasharray: none; stroke-width: 4; }
.key.k-total { border-top: 3px solid var(--total); height: 0; }
.key.k-nline { border-top: 3px dashed var(--nline); height: 0; }
.key.k-nlevel { border-top: 4px solid var(--nline); height: 0; }
.key.k-rec-hi { clip-path: polygon(50% 0, 100% 100%, 0 100%); }
.key.k-rec-lo { clip-path: polygon(0 0, 100% 0, 50% 100%); }
ul.legend { display: flex; flex-wrap: wrap; gap: 0.2rem 1.2rem; padding: 0; margin: 0.4rem 0 0; list-style: none;
  font-size: 0.875rem; }
ul.legend li { display: flex; align-items: center; gap: 0.4rem; }
.key { display: inline-block; width: 1.1rem; height: 0.8rem; }
.dep { font-variant-numeric: tabular-nums; white-space: nowrap; }
.dep.warm { color: var(--warm); }
.dep.cool { color: var(--cool); }
p.nochart { font-style: italic; }
ul.months { display: flex; flex-wrap: wrap; gap: 0.5rem 1rem; padding: 0; list-style: none; }
/* Too narrow for a table's columns: each row a card of labelled figures. */
@media screen and (max-width: 60rem) {
  table.fold, table.fold tbody, table.fold tr, table.fold th, table.fold td { display: block; }
  table.fold thead { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); }
  table.fold tr { border: 1px solid var(--line); border-radius: 4px; margin: 0 0 0.6rem; padding: 0.3rem 0.5rem;
    display: grid; grid-template-columns: repeat(auto-fill, minmax(8.5rem, 1fr)); gap: 0 0.75rem; }
  table.fold th[scope="row"] { grid-column: 1 / -1; border: 0; padding: 0.1rem 0; }
  table.fold td { border: 0; padding: 0.1rem 0; text-align: left; white-space: normal; }
  table.fold td::before { content: attr(data-label) ": "; color: var(--muted); }
  table.fold td:empty { display: none; }
  table.fold td.blank, table.fold td[data-key="comment"] { grid-column: 1 / -1; }
  table.fold td.blank::before { content: none; }
  table.fold caption { display: block; }
  /* The days: a compact list, the heads once above it on the same grid as each day's lines. */
  table.days { display: grid; grid-template-columns: auto repeat(6, minmax(min-content, 1fr)); gap: 0 0.4rem;
    font-size: 0.8125rem; line-height: 1.3; overflow-wrap: normal; }
  table.days caption { display: block; grid-column: 1 / -1; }
  table.days thead, table.days tbody { display: contents; }
  table.days tr { display: grid; grid-column: 1 / -1; grid-template-columns: subgrid;
    border-bottom: 1px solid var(--line); padding: 0.15rem 0; }
  table.days th, table.days td { display: block; border: 0; padding: 0; }
  table.days thead th { font-size: 0.6875rem; line-height: 1.2; padding-bottom: 0.15rem; }
  table.days td { text-align: left; }
  table.days tr > :nth-child(8) { grid-column-start: 2; }
  table.days tr > :nth-child(14) { grid-column: 2 / 4; }
  table.days tr > :nth-child(15) { grid-column: 4 / -1; min-width: 0; overflow-wrap: anywhere; }
  table.days td:empty { display: none; }
  table.days td.blank { grid-column: 2 / -1; }
}
@media print {
  @page { margin: 15mm; }
  body { max-width: none; padding: 0; font-size: 9pt; color: #000; }
  nav { display: none; }
  a { color: #000; text-decoration: none; }
  table { width: 100%; }
  th, td { padding: 0.1rem 0.2rem; }
  table.days { font-size: 7.5pt; }
  td[data-key="comment"] { min-width: 0; }
  thead th { background: none; }
  tr, figure { break-inside: avoid; }
  h1, h2, caption { break-after: avoid; }
  figure { max-width: 16cm; }
  :root { --bg: #fff; --fg: #000; --grid: #ccc; --axis: #000; --bar: #000; --normal: #888; --record: #e6e6e6;
    --record-edge: #777; --total: #000; --nline: #555; --warm: #000; --cool: #000; }
  svg.chart .c0 { fill: #fff; }
  svg.chart .c7, svg.chart .c14, svg.chart .c15 { fill: #000; }
  svg.chart .c11 { fill: #666; }
}
)";
}

}  // namespace nimbo
