// Built once for each case (MARKUP_CASE) by tests/layers/build_refuses.sh: each way a text known
// only at run time could reach a page as markup must not compile. Case 0 holds the ways text does
// reach a page, escaped, and must compile, so that a case fails for its own lines alone.
#include <string>

#include "site/html_table.hpp"
#include "site/html_text.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

void probe(const weather& w, const std::string& name, Html& out, HtmlTable& t) {
#if MARKUP_CASE == 0
    out += "<p>";
    out.text(name);
    out.add({"<td>", html_escaped(name), 3, stored_html(std::string_view(w.comm, sizeof w.comm)), "</td>"});
    out = "<b>" + html_escaped(name) + "</b>";
    t.row(link(name, html_escaped(name)), {{"data-key", name}});
    t.cell(name);
#elif MARKUP_CASE == 1
    out += w.comm;  // a stored field as markup
#elif MARKUP_CASE == 2
    out.add({"<td>", w.comm, "</td>"});
#elif MARKUP_CASE == 3
    out += name.c_str();  // a text of the program's as markup
#elif MARKUP_CASE == 4
    t.row(name);  // a row's header is markup
#elif MARKUP_CASE == 5
    out = Html(name);
#elif MARKUP_CASE == 6
    out = "<b>" + name + "</b>";
#elif MARKUP_CASE == 7
    t.row(html_escaped(name), {{name.c_str(), "x"}});  // an attribute's name
#endif
}

}  // namespace nimbo
