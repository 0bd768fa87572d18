/*
 * Turns the parser's own options and commands into a completion script, so a new option is
 * completed without any change here. commands_of copies the CLI::App into plain Command and Arg
 * records, where arg_of decides what kind of value each argument takes. Either bash or zsh then
 * renders those records as shell text; bash_kind and zsh_action translate the same kind for each
 * shell. The app itself travels as the first Command, with an empty name, and both renderers rely
 * on that to tell its options from those of a command.
 */
#include "shell/completion.hpp"

#include <CLI/CLI.hpp>
#include <vector>

namespace nimbo {
namespace {

// What follows an option or fills a positional argument.
enum class Takes { nothing, directory, file, month, words };

// One option or positional argument, reduced to what the scripts need. The words list is filled
// only when takes is Takes::words.
struct Arg {
    std::vector<std::string> names;  // -C, --dir; empty for a positional argument
    std::string label;               // the type name, or the positional's name
    std::string description;
    Takes takes = Takes::nothing;
    std::vector<std::string> words;  // what Takes::words offers
};

// The position of an entry in positionals matters: the bash script looks an argument up by that
// index, counted from 0.
struct Command {
    std::string name, description;
    std::vector<Arg> options, positionals;
};

// The kind of value is read from the label alone, so the type name given to an option where it is
// declared decides how it completes. A label that is neither DIR nor MONTH and has no bar counts
// as a file.
Arg arg_of(const CLI::Option& o) {
    Arg a;
    for (const std::string& s : o.get_snames()) a.names.push_back("-" + s);
    for (const std::string& l : o.get_lnames()) a.names.push_back("--" + l);
    a.description = o.get_description();
    a.label = o.get_positional() ? o.get_name() : o.get_type_name();
    // A flag returns before its label is looked at; otherwise it would fall through to Takes::file
    // and the scripts would take the next word for its value.
    if (o.get_expected_max() == 0) return a;  // a flag
    if (a.label == "DIR") a.takes = Takes::directory;
    else if (a.label == "MONTH") a.takes = Takes::month;
    else if (a.label.find('|') != std::string::npos) {
        a.takes = Takes::words;
        // Splits at each bar, with the end of the label standing in for a last one. For "a|b|c"
        // from is 0, 2 and 4 and gives a, b and c; then bar is 5, from becomes 6, which is past
        // the size of 5, and the loop ends.
        for (std::size_t from = 0, bar; from <= a.label.size(); from = bar + 1) {
            bar = a.label.find('|', from);
            if (bar == std::string::npos) bar = a.label.size();
            a.words.push_back(a.label.substr(from, bar - from));
        }
    } else {
        a.takes = Takes::file;
    }
    return a;
}

// The app itself (no name) and its commands, without the options kept out of --help.
std::vector<Command> commands_of(const CLI::App& app) {
    std::vector<Command> out;
    auto add = [&](const CLI::App& a, std::string name) {
        Command c{std::move(name), a.get_description(), {}, {}};
        // The empty filter asks CLI11 for all the options. An option whose group is empty is one
        // CLI11 hides from the help, hence the skip below.
        for (const CLI::Option* o : a.get_options({})) {
            if (o->get_group().empty()) continue;
            (o->get_positional() ? c.positionals : c.options).push_back(arg_of(*o));
        }
        out.push_back(std::move(c));
    };
    // The app must be added first: zsh takes its options from commands.front().
    add(app, "");
    // With a filter argument, even an empty one, this lists the commands declared; without it
    // CLI11 would give those parsed on the command line.
    for (const CLI::App* sub : app.get_subcommands({})) add(*sub, sub->get_name());
    return out;
}

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

// How a value is completed, for the bash script's values function.
std::string bash_kind(const Arg& a) {
    switch (a.takes) {
    case Takes::nothing: return "@none";
    case Takes::directory: return "@dir";
    case Takes::file: return "@file";
    case Takes::month: return "@month";
    case Takes::words: return joined(a.words);
    }
    return "@none";
}

// Builds the arms of three shell case statements and sets them into a fixed script. The keys are
// the command name, a blank and the option or position, so the app's own options have keys that
// start with a blank, such as " -C", which is what "$1 $2" gives while no command has been typed.
std::string bash(const std::vector<Command>& commands, const std::string& program) {
    std::string takes, options, positional, names;
    for (const Command& c : commands) {
        if (!c.name.empty()) names += (names.empty() ? "" : " ") + c.name;
        std::vector<std::string> all;
        for (const Arg& o : c.options) {
            all.insert(all.end(), o.names.begin(), o.names.end());
            // Only options with a value get an arm; the script's default arm answers @none for the
            // rest.
            if (o.takes == Takes::nothing) continue;
            std::string pattern;
            // Joins the names of one option into one pattern: -C and --dir of the app become "
            // -C"|" --dir", each name quoted with its command.
            for (const std::string& n : o.names) pattern += (pattern.empty() ? "" : "|") + ("\"" + c.name + " " + n + "\"");
            takes += "    " + pattern + ") echo \"" + bash_kind(o) + "\" ;;\n";
        }
        options += "    \"" + c.name + "\") echo \"" + joined(all) + "\" ;;\n";
        for (std::size_t i = 0; i < c.positionals.size(); ++i)
            positional += "    \"" + c.name + " " + std::to_string(i) + "\") echo \"" + bash_kind(c.positionals[i]) + "\" ;;\n";
    }
    const std::string f = "_" + program;
    // The script walks the words before the cursor. A word after an option that takes a value is
    // skipped as that value, the first other word is the command, and later ones advance position.
    // For "report" followed by the cursor, position is still 0 and the key is "report 0". A
    // directory value is remembered only before the command, and the month list is then run with
    // it as -C.
    return "# bash completion for " + program + ", made by `" + program + " --completion bash` from its options.\n\n"
           "# What option $2 of command $1 (empty before the command) is followed by.\n" +
           f + "_takes() {\n    case \"$1 $2\" in\n" + takes + "    *) echo @none ;;\n    esac\n}\n\n" +
           "# The options of command $1.\n" + f + "_options() {\n    case \"$1\" in\n" + options + "    esac\n}\n\n" +
           "# What the argument at position $2 of command $1 is.\n" + f +
           "_positional() {\n    case \"$1 $2\" in\n" + positional + "    *) echo @none ;;\n    esac\n}\n\n" +
           "# The completions of word $2 that are values of kind $1; month files are taken in directory $3.\n" + f +
           "_values() {\n"
           "    case $1 in\n"
           "    @none) ;;\n"
           "    @dir) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- \"$2\") ;;\n"
           "    @file) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- \"$2\") ;;\n"
           "    @month)\n"
           "        local months\n"
           "        months=$(\"${COMP_WORDS[0]/#\\~/$HOME}\" ${3:+-C \"$3\"} list 2>/dev/null | while read -r name _; do printf '%s\\n' \"$name\"; done)\n"
           "        COMPREPLY=($(compgen -W \"$months\" -- \"$2\")) ;;\n"
           "    *) COMPREPLY=($(compgen -W \"$1\" -- \"$2\")) ;;\n"
           "    esac\n"
           "}\n\n" +
           f + "() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} cmd= dir= kind= position=0 i word\n"
           "    COMPREPLY=()\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        word=${COMP_WORDS[i]}\n"
           "        if [[ -n $kind ]]; then\n"
           "            [[ -z $cmd && $kind == @dir ]] && dir=${word/#\\~/$HOME}\n"
           "            kind=\n"
           "        elif [[ $word == -* ]]; then\n"
           "            kind=$(" + f + "_takes \"$cmd\" \"$word\")\n"
           "            [[ $kind == @none ]] && kind=\n"
           "        elif [[ -z $cmd ]]; then\n"
           "            cmd=$word\n"
           "        else\n"
           "            position=$((position + 1))\n"
           "        fi\n"
           "    done\n"
           "    if [[ -n $kind ]]; then\n"
           "        " + f + "_values \"$kind\" \"$cur\" \"$dir\"\n"
           "    elif [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$(" + f + "_options \"$cmd\")\" -- \"$cur\"))\n"
           "    elif [[ -z $cmd ]]; then\n"
           "        COMPREPLY=($(compgen -W \"" + names + "\" -- \"$cur\"))\n"
           "    else\n"
           "        " + f + "_values \"$(" + f + "_positional \"$cmd\" \"$position\")\" \"$cur\" \"$dir\"\n"
           "    fi\n"
           "}\n"
           "complete -F " + f + " " + program + "\n";
}

// Text inside a single-quoted _arguments entry's [description].
std::string zsh_text(const std::string& s) {
    std::string out;
    for (char c : s) {
        // A single quote cannot be escaped inside single quotes, so the string is closed, a quoted
        // quote added and the string opened again: don't becomes don'\''t. Brackets and colons get
        // a backslash because _arguments uses them to mark off the parts of an entry.
        if (c == '\'') out += "'\\''";
        else if (c == '[' || c == ']' || c == ':' || c == '\\') out += std::string("\\") + c;
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

// The action is the last part of an _arguments entry. The months function it may name is the one
// zsh writes at the head of the script, so the two spellings must agree.
std::string zsh_action(const Arg& a, const std::string& program) {
    switch (a.takes) {
    case Takes::nothing: return "";
    case Takes::directory: return "_files -/";
    case Takes::file: return "_files";
    case Takes::month: return "_" + program + "_months";
    case Takes::words: return "(" + joined(a.words) + ")";
    }
    return "";
}

// The _arguments entries of a command's options and positional arguments.
std::string zsh_entries(const Command& c, const std::string& program, const std::string& indent) {
    std::string out;
    for (const Arg& o : c.options) {
        std::string entry = "'";
        // Two names become '(-C --dir)'{-C,--dir}'[...]'. The braces expand to one entry for each
        // name, and the list in parentheses stops zsh from offering either once one of them is
        // typed.
        if (o.names.size() > 1) entry = "'(" + joined(o.names) + ")'{" + o.names[0] + "," + o.names[1] + "}'";
        else entry += o.names[0];
        entry += "[" + zsh_text(o.description) + "]";
        if (o.takes != Takes::nothing) entry += ":" + zsh_text(o.label) + ":" + zsh_action(o, program);
        // The entry closes its quote and ends in a backslash, so the caller must follow the
        // entries with another line of the same shell command.
        out += indent + entry + "' \\\n";
    }
    for (const Arg& p : c.positionals) out += indent + "':" + zsh_text(p.label) + ":" + zsh_action(p, program) + "' \\\n";
    return out;
}

// The app's entries go into the outer _arguments call, and each command gets a case arm with a
// call of its own.
std::string zsh(const std::vector<Command>& commands, const std::string& program) {
    const std::string f = "_" + program;
    std::string described, cases;
    for (const Command& c : commands) {
        if (c.name.empty()) continue;
        described += "        '" + c.name + ":" + zsh_text(c.description) + "'\n";
        cases += "        " + c.name + ")\n            _arguments \\\n" + zsh_entries(c, program, "                ") +
                 "                && ret=0 ;;\n";
    }
    // The months function reads nimbo_dir and nimbo_program, which are locals of its caller,
    // visible to it because zsh scopes dynamically. The program name is saved at the start because
    // '*::argument' later narrows words to the command's part, and nimbo_dir is set before the
    // command's own _arguments can ask for months.
    return "#compdef " + program + "\n# zsh completion for " + program + ", made by `" + program +
           " --completion zsh` from its options.\n\n"
           "# The month files that list shows, in the directory -C names (set by " + f + ").\n" + f + "_months() {\n"
           "    local -a months where\n"
           "    [[ -n $nimbo_dir ]] && where=(-C ${~nimbo_dir})\n"
           "    months=(${(f)\"$(${~nimbo_program} $where list 2>/dev/null | cut -d' ' -f1)\"})\n"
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

// A shell other than "zsh" gets the bash script. The app's name becomes part of the shell function
// names.
std::string completion_script(const CLI::App& app, std::string_view shell) {
    std::vector<Command> commands = commands_of(app);
    return shell == "zsh" ? zsh(commands, app.get_name()) : bash(commands, app.get_name());
}

}  // namespace nimbo
