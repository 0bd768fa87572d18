/*
 * Turns a map's TOML text into a checked DayMap. read_day_map parses the text, and read_map takes
 * the settings of the file as a whole, then hands [date] to read_date and [fields] to read_fields,
 * which both name columns through column_ref. The header setting has to be known before a column
 * is read, because it decides whether names are allowed. The first fault throws a MapError with
 * its line, which read_day_map turns into a message, so a caller gets a complete map or one
 * problem, not a half-filled map.
 */
#include "weatherlog/merge/day_map.hpp"

#include "weatherlog/station/toml_text.hpp"

#include "weatherlog/merge/date_format.hpp"

namespace nimbo::merge {
namespace {

// Thrown by the helpers below and caught in read_day_map. It does not derive from std::exception,
// so a new caller of these helpers has to catch it by this type.
struct MapError {
    int line;
    std::string what;
};

int line_of(const toml::node& n) { return static_cast<int>(n.source().begin.line); }

[[noreturn]] void fail(const toml::node& n, std::string what) { throw MapError{line_of(n), std::move(what)}; }

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Every key of a table must be one of the known ones.
void known_keys(const toml::table& t, std::initializer_list<std::string_view> keys, std::string_view where) {
    for (const auto& [key, value] : t) {
        bool known = false;
        for (std::string_view k : keys) known = known || key.str() == k;
        // A misspelled key stops the reading here; passed over, it would leave its default in
        // force without a word.
        if (!known) fail(value, "unknown key " + quoted(key.str()) + (where.empty() ? "" : " in " + std::string(where)));
    }
}

// Takes a text as a header name and an integer as a position from 1, and keeps the line so that
// later messages can point at the map. Exactly one of name and number is set on return, which is
// what used() relies on.
ColumnRef column_ref(const toml::node& n, bool header, std::string_view what) {
    ColumnRef c;
    c.line = line_of(n);
    if (const auto* s = n.as_string()) {
        if (s->get().empty()) fail(n, std::string(what) + ": an empty column name");
        if (!header) fail(n, std::string(what) + ": with header = false, columns are numbered from 1");
        c.name = s->get();
    } else if (const auto* i = n.as_integer()) {
        // The bounds are tested on the 64-bit TOML integer, before the cast to int could cut it
        // short.
        if (i->get() < 1 || i->get() > 10000) fail(n, std::string(what) + ": a column number from 1 to 10000");
        c.number = static_cast<int>(i->get());
    } else {
        fail(n, std::string(what) + ": a column's name or number");
    }
    return c;
}

std::string text_value(const toml::node& n, std::string_view key) {
    const auto* s = n.as_string();
    if (!s) fail(n, quoted(key) + " is a text");
    return s->get();
}

// Accepts one of two forms, a single column with a format or three separate columns, and refuses a
// mixture so that the date has one source.
void read_date(const toml::table& t, DayMap& m) {
    known_keys(t, {"column", "format", "year", "month", "day"}, "[date]");
    const toml::node* column = t.get("column");
    const toml::node* parts[3] = {t.get("year"), t.get("month"), t.get("day")};
    bool any_part = parts[0] || parts[1] || parts[2];
    if (column && any_part) fail(t, "[date] has a column or year, month and day, not both");
    if (column) {
        m.date = column_ref(*column, m.header, "date column");
        // Without a format key the default %Y-%m-%d of DayMap stays. A given one is checked now,
        // so a bad format is reported once at its line in the map and not for each row of data.
        if (const toml::node* f = t.get("format")) {
            m.format = text_value(*f, "format");
            if (auto why = date_format_problem(m.format)) fail(*f, *why);
        }
        return;
    }
    if (!parts[0] || !parts[1] || !parts[2]) fail(t, "[date] needs column, or year, month and day");
    if (const toml::node* f = t.get("format")) fail(*f, "format is for a date column, not year, month and day");
    m.year = column_ref(*parts[0], m.header, "year");
    m.month = column_ref(*parts[1], m.header, "month");
    m.day = column_ref(*parts[2], m.header, "day");
}

// Fills the slot of m.fields that belongs to each key. A field the map does not name keeps an
// unused column, which tells the readers that the file lacks it.
void read_fields(const toml::table& t, DayMap& m, SourceKind kind, bool metric) {
    for (const auto& [key, value] : t) {
        Field f{};
        const FieldInfo* info = field_named(key.str(), &f);
        if (!info) fail(value, "unknown field " + quoted(key.str()) + " (fields: high, low, barometer, tendency, wind, speed, "
                                                                      "cloud, cover, rain, snow, humidity, comment)");
        FieldMap& fm = m.fields[static_cast<std::size_t>(f)];
        // A station file's columns are element names such as TMAX, so names are allowed for it
        // whatever the header setting.
        bool header = m.header || kind == SourceKind::ghcn_dly;
        std::string what = std::string(info->name);
        if (const auto* table = value.as_table()) {
            known_keys(*table, {"column", "unit", "scale", "required", "flags"}, what);
            const toml::node* column = table->get("column");
            if (!column) fail(value, what + " needs a column");
            fm.column = column_ref(*column, header, what);
            if (const toml::node* u = table->get("unit")) {
                std::string name = text_value(*u, "unit");
                if (info->quantity == Quantity::none) fail(*u, what + " takes no unit");
                auto unit = unit_named(name, info->quantity);
                if (!unit) fail(*u, what + ": unknown unit " + quoted(name) + " (" + std::string(unit_names(info->quantity)) + ")");
                fm.unit = *unit;
            }
            if (const toml::node* s = table->get("scale")) {
                if (info->text >= 0) fail(*s, what + " is a text and takes no scale");
                // value<double> also takes an integer such as 10. The test is written as !(*v > 0)
                // so that a NaN is refused along with zero and negatives.
                std::optional<double> v = s->value<double>();
                if (!v || !(*v > 0) || *v > 1e6) fail(*s, what + ": scale is a number above 0 and at most 1000000");
                fm.scale = *v;
            }
            if (const toml::node* fl = table->get("flags")) fm.flags = column_ref(*fl, header, what + " flags");
            if (const toml::node* r = table->get("required")) {
                const auto* b = r->as_boolean();
                if (!b) fail(*r, what + ": required is true or false");
                fm.required = b->get();
            }
        } else {
            // The short form, as in wind = "wind": the value is the column itself, and scale,
            // required and flags keep their defaults.
            fm.column = column_ref(value, header, what);
        }
        // Runs for both forms. With metric set, snow without a unit becomes cm and rain mm; a
        // field with no quantity keeps Unit::none and is stored without conversion.
        if (fm.unit == Unit::none && info->quantity != Quantity::none)
            fm.unit = default_unit(info->quantity, metric, f == Field::snow);
    }
}

DayMap read_map(const toml::table& t, SourceKind kind, bool metric) {
    DayMap m;
    if (kind == SourceKind::ghcn_dly) {
        // A station file carries year and month in each line and the day by position, so there is
        // no date, delimiter or header to describe.
        known_keys(t, {"fields"}, "a ghcn-dly map (it has only [fields])");
    } else {
        known_keys(t, {"delimiter", "skip", "header", "missing", "trace", "date", "fields"}, "");
        if (const toml::node* d = t.get("delimiter")) {
            std::string v = text_value(*d, "delimiter");
            if (v != "," && v != ";" && v != "\t") fail(*d, "delimiter is \",\", \";\" or \"\\t\"");
            m.delimiter = v[0];
        }
        if (const toml::node* s = t.get("skip")) {
            const auto* i = s->as_integer();
            if (!i || i->get() < 0 || i->get() > 1000000) fail(*s, "skip is a number of rows from 0");
            m.skip = static_cast<int>(i->get());
        }
        // Must come before read_date and read_fields below, which pass m.header to column_ref;
        // read later, a map with header = false would have its column names accepted.
        if (const toml::node* h = t.get("header")) {
            const auto* b = h->as_boolean();
            if (!b) fail(*h, "header is true or false");
            m.header = b->get();
        }
        if (const toml::node* ms = t.get("missing")) {
            const auto* a = ms->as_array();
            if (!a) fail(*ms, "missing is a list of texts");
            // The list replaces the defaults and does not add to them: with missing = ["x"], -9999
            // is an ordinary number.
            m.missing.clear();
            for (const toml::node& e : *a) m.missing.push_back(text_value(e, "missing"));
        }
        if (const toml::node* tr = t.get("trace")) m.trace = text_value(*tr, "trace");
        const toml::node* date = t.get("date");
        if (!date || !date->as_table()) throw MapError{date ? line_of(*date) : 1, "a map needs a [date] table"};
        read_date(*date->as_table(), m);
    }
    const toml::node* fields = t.get("fields");
    if (!fields || !fields->as_table()) throw MapError{fields ? line_of(*fields) : 1, "a map needs a [fields] table"};
    read_fields(*fields->as_table(), m, kind, metric);
    return m;
}

}  // namespace

MapRead read_day_map(std::string_view text, std::string_view map_name, SourceKind kind, bool metric) {
    // A line below 1 means the position is not known, and is shown as 1 so that the message keeps
    // its MAP:LINE form.
    auto said = [&](int line, const std::string& what) {
        return MapRead{std::nullopt, std::string(map_name) + ":" + std::to_string(line < 1 ? 1 : line) + ": " + what};
    };
    try {
        toml::table t = parse_toml(text, map_name);
        // The DayMap holds its own copies of the texts, so it outlives the TOML table that ends
        // with this block.
        return MapRead{read_map(t, kind, metric), {}};
    } catch (const toml::parse_error& e) {
        return said(static_cast<int>(e.source().begin.line), std::string(e.description()));
    } catch (const MapError& e) {
        return said(e.line, e.what);
    }
}

}  // namespace nimbo::merge
