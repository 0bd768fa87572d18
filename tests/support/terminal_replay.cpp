// The tests' terminal model as a tool for the measuring scripts: it reads commands on standard
// input and answers each with one line of JSON on standard output.
//
//   size COLS ROWS     a new terminal of that size, as a terminal starts
//   tmux-rules         the terminal follows tmux's rules where they differ from xterm's
//   feed N             then N bytes the terminal is sent; answers {"answers": "..."}, what the
//                      terminal sent back (to the device attributes request)
//   text               {"text": "..."}: the rows' characters joined by newlines
//   dump               {"cells": [[[ch, fg, bg, bold, reverse], ...], ...], "cursor": [row, col],
//                      "cursor_visible": b, "unknown": [...]}
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/utf8.hpp"
#include "tests/support/terminal_model.hpp"

namespace {

using nimbo::test::TerminalModel;

std::string row_text(const TerminalModel& m, int row) {
    std::string out;
    for (int c = 0; c < m.cols(); ++c) nimbo::append_utf8(out, m.at(row, c).ch);
    return out;
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::unique_ptr<TerminalModel> model = std::make_unique<TerminalModel>(80, 25);
    std::string answers;
    auto hook = [&] { model->answer = [&](std::string_view a) { answers += a; }; };
    hook();
    std::string command;
    while (std::cin >> command) {
        nlohmann::json reply = nlohmann::json::object();
        if (command == "size") {
            int cols = 0, rows = 0;
            std::cin >> cols >> rows;
            if (cols <= 0 || rows <= 0 || cols > 10000 || rows > 10000) return 2;
            model = std::make_unique<TerminalModel>(cols, rows);
            hook();
        } else if (command == "tmux-rules") {
            model->use_tmux_rules();
        } else if (command == "feed") {
            std::size_t n = 0;
            std::cin >> n;
            std::cin.get();  // the newline after the count
            std::string bytes(n, '\0');
            if (!std::cin.read(bytes.data(), static_cast<std::streamsize>(n))) return 2;
            answers.clear();
            model->feed(bytes);
            reply["answers"] = answers;
        } else if (command == "text") {
            std::string text;
            for (int r = 0; r < model->rows(); ++r) text += (r ? "\n" : "") + row_text(*model, r);
            reply["text"] = text;
        } else if (command == "dump") {
            nlohmann::json rows = nlohmann::json::array();
            for (int r = 0; r < model->rows(); ++r) {
                nlohmann::json row = nlohmann::json::array();
                for (int c = 0; c < model->cols(); ++c) {
                    const auto& cell = model->at(r, c);
                    std::string ch;
                    nimbo::append_utf8(ch, cell.ch);
                    row.push_back({ch, cell.fg, cell.bg, cell.bold, cell.reverse});
                }
                rows.push_back(std::move(row));
            }
            reply["cells"] = std::move(rows);
            reply["cursor"] = {model->cursor_row(), model->cursor_col()};
            reply["cursor_visible"] = model->cursor_visible();
            reply["unknown"] = model->unknown();
        } else {
            return 2;
        }
        std::cout << reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
    }
    return 0;
}
