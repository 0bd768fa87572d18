/*
 * Makes the bash and zsh completion scripts from the options the parser already knows, so that the
 * scripts follow the command line without a list of their own. completes() marks an option with
 * what its value is, at the time it is declared; completion_script() later walks the app, turns
 * each option and command into plain Arg and Command records, reading the marks back, and hands
 * them to the writer for one shell. The bash writer fills tables into a fixed script, while the
 * zsh writer composes entries for _arguments. Both scripts call the program again with
 * --completion-months when a month is wanted.
 */
#include "shell/completion.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iterator>
#include <optional>

namespace nimbo {
namespace {

// A tag is kept on its option as a validator that accepts everything, under a name of its own:
// the kind's name, then the words, each after a blank.
constexpr std::string_view kTagPrefix = "completes ";
// In the order of the Completes values: completes() uses the value as an index here, and tag_of()
// casts the index back to the value. A new kind has to take the same place in both.
constexpr const char* kKindNames[] = {"nothing", "directory", "file", "month", "words"};

// The kind starts as file, so an option that takes a value but was never marked is completed with
// file names.
struct Tag {
    Completes what = Completes::file;
    std::vector<std::string> words;
};

// Looks through the option's validators by index until one has the tag's prefix. CLI11 throws
// OptionNotFound for an index past the last validator, which is how the search ends for an option
// without a tag. Ordinary validators, such as the one named "month name", are passed over.
std::optional<Tag> tag_of(CLI::Option& o) {
    for (int i = 0;; ++i) {
        const CLI::Validator* v = nullptr;
        try {
            v = o.get_validator(i);
        } catch (const CLI::OptionNotFound&) {
            return std::nullopt;
        }
        std::string_view name = v->get_name();
        if (!name.starts_with(kTagPrefix)) continue;
        name.remove_prefix(kTagPrefix.size());
        std::vector<std::string> parts;
        // Splits at blanks: "words csv json" gives "words", "csv" and "json". After the last blank
        // find() gives npos, which min() turns into the end of the name. Since from may equal the
        // size, even an empty name gives one empty part, so parts.front() below is always there.
        for (std::size_t from = 0; from <= name.size();) {
            std::size_t blank = std::min(name.find(' ', from), name.size());
            parts.emplace_back(name.substr(from, blank - from));
            from = blank + 1;
        }
        Tag t;
        // A name that matches no kind leaves the default, file.
        for (std::size_t k = 0; k < std::size(kKindNames); ++k)
            if (parts.front() == kKindNames[k]) t.what = static_cast<Completes>(k);
        t.words.assign(parts.begin() + 1, parts.end());
        return t;
    }
}

// What the scripts need to know of one option or positional argument, free of the parser's types.
struct Arg {
    std::vector<std::string> names;  // -C, --dir; empty for a positional argument
    std::string label;               // the type name, or the positional's name
    std::string description;
    bool value = false;  // not a flag: the option is followed by a value
    Tag tag{Completes::nothing, {}};
};

// The app itself is a Command with an empty name; both writers tell it from the real commands by
// that.
struct Command {
    std::string name, description;
    std::vector<Arg> options, positionals;
};

// CLI11 keeps the names without their dashes, so they are put back here: C and dir become -C and
// --dir. A flag expects no value; it is not asked for a tag and keeps the kind nothing.
Arg arg_of(CLI::Option& o) {
    Arg a;
    for (const std::string& s : o.get_snames()) a.names.push_back("-" + s);
    for (const std::string& l : o.get_lnames()) a.names.push_back("--" + l);
    a.description = o.get_description();
    a.label = o.get_positional() ? o.get_name() : o.get_type_name();
    a.value = o.get_expected_max() != 0;
    if (a.value) a.tag = tag_of(o).value_or(Tag{});
    return a;
}

// The app itself (no name) and its commands, without the options kept out of --help.
std::vector<Command> commands_of(CLI::App& app) {
    std::vector<Command> out;
    auto add = [&](CLI::App& a, std::string name) {
        Command c{std::move(name), a.get_description(), {}, {}};
        // An empty filter gives all the options, whether or not they were used on the command
        // line.
        for (CLI::Option* o : a.get_options({})) {
            if (o->get_group().empty()) continue;
            (o->get_positional() ? c.positionals : c.options).push_back(arg_of(*o));
        }
        out.push_back(std::move(c));
    };
    // The app has to come first: zsh() takes the program's own options from commands.front().
    add(app, "");
    // The empty filter matters: without an argument get_subcommands() gives only the commands that
    // were parsed, and with --completion there is usually none.
    for (CLI::App* sub : app.get_subcommands({})) add(*sub, sub->get_name());
    return out;
}

// The separator goes in only once something has been written: -C and --dir with a comma between
// give "-C,--dir", and no words give an empty string.
std::string joined(const std::vector<std::string>& words, const std::string& between = " ") {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : between) + w;
    return s;
}

// Text in single quotes for sh.
std::string sh_quoted(const std::string& s) {
    // A single quote cannot stand inside single quotes, so each one closes the string, adds an
    // escaped quote and opens the string again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again without end. The searched text must not be empty.
void replace_all(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// How a value is completed, for the bash script's values function.
std::string bash_kind(const Arg& a) {
    // The script tells @value from @none: after an option of kind @value the next word is its
    // value, though nothing can be offered for it, while @none means that no value follows and the
    // next word is read on its own. Words come after their kind, as in "@words bash zsh", and the
    // script splits them at blanks.
    switch (a.tag.what) {
    case Completes::nothing: return "@value";
    case Completes::directory: return "@dir";
    case Completes::file: return "@file";
    case Completes::month: return "@month";
    case Completes::words: return "@words " + joined(a.tag.words);
    }
    return "@none";
}

// The bash script; @PROGRAM@, @TAKES@, @OPTIONS@, @POSITIONAL@ and @COMMANDS@ are filled in.
constexpr std::string_view kBashScript = R"script(# bash completion for @PROGRAM@, made by `@PROGRAM@ --completion bash` from its options.
# Nothing typed or found is evaluated: the line is read here as the shell will read it, month
# names come from the program each ended by a zero byte, and each is offered quoted so that the
# shell reads it back exactly as it is.

# What option $2 of command $1 (empty before the command) is followed by.
_@PROGRAM@_takes() {
    case "$1 $2" in
@TAKES@    *) echo @none ;;
    esac
}

# The options of command $1.
_@PROGRAM@_options() {
    case "$1" in
@OPTIONS@    esac
}

# What the argument at position $2 of command $1 is.
_@PROGRAM@_positional() {
    case "$1 $2" in
@POSITIONAL@    *) echo @none ;;
    esac
}

# Reads line $1 as the shell reads its words, evaluating nothing: _@PROGRAM@_words gets each word
# with its quotes and backslashes taken away ($'...' escapes read, a leading ~ made $HOME, $ and
# backquotes kept as they stand), _@PROGRAM@_raw the last word as typed and _@PROGRAM@_quote the
# quote left open at its end (', " or $ for $'...').
_@PROGRAM@_read() {
    local line=$1 word= raw= quote= tilde= c i n digits
    local -i started=0
    _@PROGRAM@_words=()
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [[ -z $quote && ( $c == ' ' || $c == $'\t' || $c == $'\n' ) ]]; then
            if ((started)); then
                [[ -n $tilde && ( $word == '~' || $word == '~/'* ) ]] && word=$HOME${word:1}
                _@PROGRAM@_words+=("$word")
            fi
            word= raw= tilde= started=0
            continue
        fi
        ((started)) || { [[ $c == '~' ]] && tilde=1; }
        started=1
        raw+=$c
        case $quote in
        "'")
            if [[ $c == "'" ]]; then quote=; else word+=$c; fi ;;
        '"')
            if [[ $c == '"' ]]; then
                quote=
            elif [[ $c == '\' && ${line:i+1:1} == [\$\`\"\\] ]]; then
                word+=${line:i+1:1} raw+=${line:i+1:1}
                ((i++))
            else
                word+=$c
            fi ;;
        '$')
            if [[ $c == "'" ]]; then
                quote=
            elif [[ $c == '\' && $((i + 1)) -lt ${#line} ]]; then
                c=${line:i+1:1} n=1
                case $c in
                x) digits=${line:i+2:2} ;;
                u) digits=${line:i+2:4} ;;
                U) digits=${line:i+2:8} ;;
                [0-7]) digits=${line:i+1:3} n=0 ;;
                *) digits= ;;
                esac
                if [[ $c == [xuU0-7] ]]; then
                    if [[ $c == [0-7] ]]; then digits=${digits%%[!0-7]*}; else digits=${digits%%[!0-9a-fA-F]*}; fi
                    if [[ $c == [0-7] ]]; then printf -v c '%b' "\\0$digits"; else printf -v c '%b' "\\${line:i+1:1}$digits"; fi
                    n=$((n + ${#digits}))
                else
                    case $c in
                    \' | \" | \\ | \?) ;;
                    *) printf -v c '%b' "\\$c" ;;
                    esac
                fi
                word+=$c raw+=${line:i+1:n}
                ((i += n))
            else
                word+=$c
            fi ;;
        *)
            case $c in
            '\') word+=${line:i+1:1} raw+=${line:i+1:1}; ((i++)) ;;
            "'" | '"') quote=$c ;;
            '$') if [[ ${line:i+1:1} == "'" ]]; then quote='$' raw+="'"; ((i++)); else word+=$c; fi ;;
            *) word+=$c ;;
            esac ;;
        esac
    done
    [[ -n $tilde && ( $word == '~' || $word == '~/'* ) ]] && word=$HOME${word:1}
    _@PROGRAM@_words+=("$word")
    _@PROGRAM@_raw=$raw _@PROGRAM@_quote=$quote
}

# $1 as the rest of a word whose open quote is $2 (none, ', " or $), quoted so that the shell
# reads it back as it is (the completion closes the quote itself), in REPLY.
_@PROGRAM@_quoted() {
    local s=$1
    case $2 in
    "'") REPLY=${s//\'/\'\\\'\'} ;;
    '$')
        local k c
        REPLY=
        for ((k = 0; k < ${#s}; k++)); do
            c=${s:k:1}
            case $c in
            '\' | "'") REPLY+=\\$c ;;
            $'\n') REPLY+='\n' ;;
            $'\t') REPLY+='\t' ;;
            [[:cntrl:]]) printf -v c '\\%03o' "'$c"; REPLY+=$c ;;
            *) REPLY+=$c ;;
            esac
        done ;;
    '"') if [[ $s == *[\$\`\"\\!]* ]]; then printf -v REPLY '"%q"' "$s"; else REPLY=$s; fi ;;
    *) printf -v REPLY %q "$s" ;;
    esac
}

# Offers each word after the first three that starts with word $1, quoted for the rest of the
# word being completed: $2 is what is typed before the text the completion replaces, as the
# shell reads it, and $3 the quote open there.
_@PROGRAM@_offer() {
    local cur=$1 head=$2 quote=$3 name
    shift 3
    for name; do
        [[ $name == "$cur"* && $name == "$head"* ]] || continue
        _@PROGRAM@_quoted "${name:${#head}}" "$quote"
        COMPREPLY+=("$REPLY")
    done
}

# The completions that are values of kind $1 for word $2 (the text replaced: $3, what comes
# before it: $4, the quote open: $5); month files are taken in directory $6.
_@PROGRAM@_values() {
    local -a words
    case $1 in
    @none | @value) ;;
    @dir) compopt -o filenames 2>/dev/null; mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$3") ;;
    @file) compopt -o filenames 2>/dev/null; mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -- "$3") ;;
    @month)
        local program=${_@PROGRAM@_words[0]} name
        local -a where=() months=()
        [[ -n $6 ]] && where=(-C "$6")
        while IFS= read -r -d '' name; do months+=("$name"); done < <("$program" "${where[@]}" --completion-months </dev/null 2>/dev/null)
        _@PROGRAM@_offer "$2" "$4" "$5" "${months[@]}" ;;
    @words*)
        read -ra words <<<"${1#@words}"
        _@PROGRAM@_offer "$2" "$4" "$5" "${words[@]}" ;;
    esac
}

_@PROGRAM@() {
    local cmd= dir= kind= position=0 i word cur head quote
    local -a line words
    COMPREPLY=()
    _@PROGRAM@_read "${COMP_LINE:0:COMP_POINT}"
    line=("${_@PROGRAM@_words[@]}")
    cur=${line[-1]} quote=$_@PROGRAM@_quote
    # The shell replaces only the text $2, after a quote or a character that breaks words.
    head=${_@PROGRAM@_raw%"$2"}
    if [[ $head$2 == "$_@PROGRAM@_raw" ]]; then
        _@PROGRAM@_read "$head"
        head=${_@PROGRAM@_words[-1]}
    else
        head=
    fi
    _@PROGRAM@_words=("${line[@]}")
    for ((i = 1; i < ${#line[@]} - 1; i++)); do
        word=${line[i]}
        if [[ -n $kind ]]; then
            [[ -z $cmd && $kind == @dir ]] && dir=$word
            kind=
        elif [[ $word == -* ]]; then
            kind=$(_@PROGRAM@_takes "$cmd" "$word")
            [[ $kind == @none ]] && kind=
        elif [[ -z $cmd ]]; then
            cmd=$word
        else
            position=$((position + 1))
        fi
    done
    if [[ -n $kind ]]; then
        _@PROGRAM@_values "$kind" "$cur" "$2" "$head" "$quote" "$dir"
    elif [[ $cur == -* ]]; then
        read -ra words <<<"$(_@PROGRAM@_options "$cmd")"
        _@PROGRAM@_offer "$cur" "$head" "$quote" "${words[@]}"
        # A month file's name may start with a dash too.
        [[ -n $cmd ]] && _@PROGRAM@_values "$(_@PROGRAM@_positional "$cmd" "$position")" "$cur" "$2" "$head" "$quote" "$dir"
    elif [[ -z $cmd ]]; then
        _@PROGRAM@_offer "$cur" "$head" "$quote" @COMMANDS@
    else
        _@PROGRAM@_values "$(_@PROGRAM@_positional "$cmd" "$position")" "$cur" "$2" "$head" "$quote" "$dir"
    fi
}
complete -F _@PROGRAM@ @PROGRAM@
)script";

// Builds the case branches that the script's functions look up by "command option" or "command
// position". For the app itself the command is empty, so -C and --dir give the pattern ' -C'|'
// --dir' with the blank in front, just as the script asks before it has met a command.
std::string bash(const std::vector<Command>& commands, const std::string& program) {
    std::string takes, options, positional, names;
    for (const Command& c : commands) {
        // The app's empty name is left out of the words offered as commands.
        if (!c.name.empty()) names += (names.empty() ? "" : " ") + sh_quoted(c.name);
        std::vector<std::string> all;
        for (const Arg& o : c.options) {
            // Flags are listed among the options to offer but get no branch in takes. They fall to
            // the script's @none, so the word after a flag is not mistaken for its value.
            all.insert(all.end(), o.names.begin(), o.names.end());
            if (!o.value) continue;
            std::vector<std::string> pattern;
            for (const std::string& n : o.names) pattern.push_back(sh_quoted(c.name + " " + n));
            takes += "    " + joined(pattern, "|") + ") echo " + sh_quoted(bash_kind(o)) + " ;;\n";
        }
        options += "    " + sh_quoted(c.name) + ") echo " + sh_quoted(joined(all)) + " ;;\n";
        // Positions count from 0, as the script's own counter does: import gives 'import 0' for
        // TABLE with @file and 'import 1' for MONTH with @month. Positions past the last one fall
        // to @none.
        for (std::size_t i = 0; i < c.positionals.size(); ++i)
            positional += "    " + sh_quoted(c.name + " " + std::to_string(i)) + ") echo " +
                          sh_quoted(bash_kind(c.positionals[i])) + " ;;\n";
    }
    std::string script(kBashScript);
    // Each replacement also searches what the earlier ones put in. The kinds are in small letters,
    // so @file or @month is not taken for a placeholder.
    replace_all(script, "@TAKES@", takes);
    replace_all(script, "@OPTIONS@", options);
    replace_all(script, "@POSITIONAL@", positional);
    replace_all(script, "@COMMANDS@", names);
    // The name goes unquoted into the names of the script's functions, so it has to be a plain
    // word that the shell accepts there.
    replace_all(script, "@PROGRAM@", program);
    return script;
}

// Text inside a single-quoted _arguments entry's [description].
std::string zsh_text(const std::string& s) {
    // Colons and brackets divide the parts of an _arguments entry, so in plain text they need a
    // backslash, and so does the backslash itself: "a: b" becomes "a\: b". A line break turns into
    // a blank to keep the entry on one line.
    std::string out;
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else if (c == '[' || c == ']' || c == ':' || c == '\\') out += std::string("\\") + c;
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

// The last part of an _arguments entry, which says how the value is completed. A single blank asks
// for a value without offering one, and words stand in parentheses, as in (bash zsh). For a month
// it names the function that zsh() writes into the same script, so the two names have to agree.
std::string zsh_action(const Arg& a, const std::string& program) {
    switch (a.tag.what) {
    case Completes::nothing: return " ";
    case Completes::directory: return "_files -/";
    case Completes::file: return "_files";
    case Completes::month: return "_" + program + "_months";
    case Completes::words: return "(" + zsh_text(joined(a.tag.words)) + ")";
    }
    return " ";
}

// The _arguments entries of a command's options and positional arguments.
std::string zsh_entries(const Command& c, const std::string& program, const std::string& indent) {
    std::string out;
    for (const Arg& o : c.options) {
        std::string entry = "'";
        // With several names the quotes close around the braces so that the shell expands them
        // into one entry for each name: '(-C --dir)'{-C,--dir}'[...]'. The list in parentheses
        // keeps the other name from being offered once one is used. A single name stays inside one
        // quoted string. Either way a quote is left open here and closed where the entry is added
        // to out.
        if (o.names.size() > 1) entry = "'(" + joined(o.names) + ")'{" + joined(o.names, ",") + "}'";
        else entry += o.names[0];
        entry += "[" + zsh_text(o.description) + "]";
        // Only an option with a value gets the two further parts, message and action; a flag ends
        // after its description. The message must not be missing, so an option without a type name
        // says "value".
        if (o.value) entry += ":" + zsh_text(o.label.empty() ? "value" : o.label) + ":" + zsh_action(o, program);
        out += indent + entry + "' \\\n";
    }
    // Positional arguments have no name in front, only message and action, and _arguments takes
    // them in the order written. Each entry ends in a backslash and a line break, so whatever
    // follows has to continue the same shell command.
    for (const Arg& p : c.positionals) out += indent + "':" + zsh_text(p.label) + ":" + zsh_action(p, program) + "' \\\n";
    return out;
}

// Each command gives two pieces: a line with its description for the list of commands, and a case
// branch with its own _arguments call. The app itself is skipped, since its options belong to the
// outer call, made before a command is known.
std::string zsh(const std::vector<Command>& commands, const std::string& program) {
    const std::string f = "_" + program;
    std::string described, cases;
    for (const Command& c : commands) {
        if (c.name.empty()) continue;
        described += "        '" + c.name + ":" + zsh_text(c.description) + "'\n";
        // The entries end in a continued line, which "&& ret=0 ;;" completes; it would be needed
        // even for a command without options.
        cases += "        " + c.name + ")\n            _arguments \\\n" + zsh_entries(c, program, "                ") +
                 "                && ret=0 ;;\n";
    }
    // The outer _arguments handles the program's options and the command's name, then leaves the
    // rest to the branch for that command. The program's name is saved from the words at the
    // start, because the argument state narrows them to the command's own. nimbo_program and
    // nimbo_dir are local to the main function, yet the months function sees them, as zsh's locals
    // reach into the functions called. The last line calls the main function because the script's
    // first run, when zsh loads it, has to complete as well.
    return "#compdef " + program + "\n# zsh completion for " + program + ", made by `" + program +
           " --completion zsh` from its options.\n"
           "# Nothing typed or found is evaluated: month names come from the program each ended by a zero\n"
           "# byte, and compadd quotes each so that the shell reads it back exactly as it is.\n\n"
           "# The month files that list shows, in the directory -C names (set by " + f + ").\n" + f + "_months() {\n"
           "    local -a months where\n"
           "    local program=${(Q)nimbo_program} dir=${(Q)nimbo_dir}\n"
           "    [[ $program == '~' || $program == '~/'* ]] && program=$HOME${program:1}\n"
           "    [[ $dir == '~' || $dir == '~/'* ]] && dir=$HOME${dir:1}\n"
           "    [[ -n $dir ]] && where=(-C \"$dir\")\n"
           "    months=(${(0)\"$(\"$program\" $where --completion-months </dev/null 2>/dev/null)\"})\n"
           "    compadd -a months\n"
           "}\n\n" +
           f + "() {\n"
           "    local curcontext=$curcontext state line ret=1 nimbo_dir nimbo_program=$words[1]\n"
           "    typeset -A opt_args\n"
           "    _arguments -C \\\n" + zsh_entries(commands.front(), program, "        ") +
           "        '1:command:->command' \\\n"
           "        '*::argument:->argument' && ret=0\n"
           "    nimbo_dir=${opt_args[-C]:-${opt_args[--dir]}}\n"
           "    case $state in\n"
           "    command)\n"
           "        local -a commands=(\n" + described + "        )\n"
           "        _describe command commands && ret=0 ;;\n"
           "    argument)\n"
           "        curcontext=${curcontext%:*:*}:" + program + "-$line[1]:\n"
           "        case $line[1] in\n" + cases + "        esac ;;\n"
           "    esac\n"
           "    return ret\n"
           "}\n\n" + f + " \"$@\"\n";
}

}  // namespace

// The validator accepts every value, so the mark changes nothing in parsing, and its empty
// description adds nothing to the help. Only its name carries the data, as "completes words csv
// json", which tag_of() takes apart at the blanks; a word must therefore not contain one. The
// option is given back so that the call can be part of a longer chain.
CLI::Option* completes(CLI::Option* o, Completes what, const std::vector<std::string>& words) {
    std::string name(kTagPrefix);
    name += kKindNames[static_cast<std::size_t>(what)];
    for (const std::string& w : words) name += " " + w;
    o->check(CLI::Validator([](std::string&) { return std::string(); }, "", name));
    return o;
}

// Has to be called after all options and commands are declared, since it sees only what the app
// holds by then. Any shell other than zsh gets the bash script; the choices of --completion let
// only these two through.
std::string completion_script(CLI::App& app, std::string_view shell) {
    std::vector<Command> commands = commands_of(app);
    return shell == "zsh" ? zsh(commands, app.get_name()) : bash(commands, app.get_name());
}

}  // namespace nimbo
