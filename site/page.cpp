#include "site/page.hpp"

namespace nimbo {

namespace {
void link(Html& out, const PageLink& l, Html::Literal rel, Html::Literal arrow_before, Html::Literal arrow_after) {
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

std::string page_html(const PageFrame& f, const Html& main) {
    Html out;
    out.reserve(main.size() + 1024);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>";
    out.text(f.title);
    if (f.title != f.station) {
        out += " \xE2\x80\x94 ";
        out.text(f.station);
    }
    out += "</title>\n<link rel=\"stylesheet\" href=\"";
    out.text(f.root);
    out.text(kStylesheetName);
    out += "\"/>\n</head>\n<body>\n<header>\n<nav aria-label=\"Site\"><a href=\"";
    out.text(f.root);
    out += "index.html\">";
    out.text(f.station);
    out += "</a> <a href=\"";
    out.text(f.root);
    out += "records.html\">Records</a></nav>\n";
    if (!f.prev.href.empty() || !f.next.href.empty()) {
        out += "<nav aria-label=\"Previous and next\" class=\"steps\">";
        link(out, f.prev, "prev", "\xE2\x86\x90 ", "");
        link(out, f.next, "next", "", " \xE2\x86\x92");
        out += "</nav>\n";
    }
    out += "<h1>";
    out.text(f.title);
    out += "</h1>\n";
    if (!f.note.empty()) {
        out += "<p class=\"units\">";
        out.text(f.note);
        out += "</p>\n";
    }
    out += "</header>\n<main>\n";
    out += main;
    out += "</main>\n<footer><p>Made with nimbolarium from the month files of ";
    out.text(f.station);
    out += ".</p></footer>\n</body>\n</html>\n";
    return std::move(out).take();
}

std::string_view site_stylesheet() {
    return R"(/* The station's pages: one column that fits a phone, tables that fold into cards where they
   are too wide for it, charts that scale with the page, and black on white in print. */
*, *::before, *::after { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0 auto; padding: 0 1rem 2rem; max-width: 72rem;
  font: 1rem/1.45 system-ui, sans-serif; color: #1b1b1b; background: #fff;
  overflow-wrap: break-word;
}
a { color: #0b4f9c; }
a:visited { color: #5b2a86; }
a:focus-visible { outline: 3px solid #0b4f9c; outline-offset: 2px; }
header { border-bottom: 2px solid #2c4a6b; margin-bottom: 1rem; }
nav { display: flex; flex-wrap: wrap; gap: 0.25rem 1.25rem; padding-top: 0.75rem; }
nav.steps { justify-content: space-between; }
h1 { font-size: 1.6rem; margin: 0.5rem 0 0.75rem; }
h2 { font-size: 1.25rem; margin: 1.75rem 0 0.5rem; }
footer { margin-top: 2.5rem; font-size: 0.875rem; color: #4a4a4a; }
table { border-collapse: collapse; margin: 0.5rem 0 1rem; font-variant-numeric: tabular-nums; }
caption { text-align: left; font-weight: 600; padding-bottom: 0.25rem; }
th, td { padding: 0.2rem 0.5rem; border-bottom: 1px solid #c9d2dc; vertical-align: top; }
td { overflow-wrap: break-word; }
time { white-space: nowrap; }
thead th { background: #e6edf4; text-align: left; border-bottom: 2px solid #2c4a6b; }
td.n { text-align: right; white-space: nowrap; }
th[scope="row"] { text-align: left; white-space: nowrap; font-weight: 600; }
table.figures th[scope="row"] { white-space: normal; }
td.blank { color: #595959; }
tr.total th, tr.total td { font-weight: 600; border-top: 2px solid #2c4a6b; }
td[data-key="comment"] { min-width: 12rem; }
figure { margin: 1rem 0; max-width: 50rem; break-inside: avoid; }
figure svg.chart { display: block; width: 100%; height: auto; }
@media screen and (min-width: 60rem) {
  div.pair { display: grid; grid-template-columns: 1fr 1fr; gap: 0 2.5rem; align-items: start; }
}
ul.months { display: flex; flex-wrap: wrap; gap: 0.5rem 1rem; padding: 0; list-style: none; }
/* Too narrow for a table's columns: each row a card of labelled figures. */
@media screen and (max-width: 60rem) {
  table.fold, table.fold tbody, table.fold tr, table.fold th, table.fold td { display: block; }
  table.fold thead { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); }
  table.fold tr { border: 1px solid #c9d2dc; border-radius: 4px; margin: 0 0 0.6rem; padding: 0.3rem 0.5rem;
    display: grid; grid-template-columns: repeat(auto-fill, minmax(8.5rem, 1fr)); gap: 0 0.75rem; }
  table.fold th[scope="row"] { grid-column: 1 / -1; border: 0; padding: 0.1rem 0; }
  table.fold td { border: 0; padding: 0.1rem 0; text-align: left; white-space: normal; }
  table.fold td::before { content: attr(data-label) ": "; color: #4a4a4a; }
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
    border-bottom: 1px solid #c9d2dc; padding: 0.15rem 0; }
  table.days th, table.days td { display: block; border: 0; padding: 0; }
  table.days thead th { font-size: 0.6875rem; line-height: 1.2; padding-bottom: 0.15rem; }
  table.days td.n { text-align: left; }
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
  svg.chart .c0 { fill: #fff; }
  svg.chart .c7, svg.chart .c14, svg.chart .c15 { fill: #000; }
  svg.chart .c11 { fill: #666; }
}
)";
}

}  // namespace nimbo
