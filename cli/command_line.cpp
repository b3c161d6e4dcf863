/*
 * Splits a command's arguments into options and plain words and passes each one to the caller's
 * handler, stopping at the first error. oneFileWord supplies the word handler for commands that
 * take a single file.
 */
#include "cli/command_line.h"

#include <algorithm>

CliWordHandler oneFileWord(std::string& file, bool& given) {
    // The lambda holds references to file and given, so both must outlive every call of the
    // returned handler.
    return [&file, &given](std::string_view word) -> CliResult {
        if (given)
            return "unexpected argument '" + std::string(word) + "'";
        file = word;
        given = true;
        return std::nullopt;
    };
}

CliResult parseCommandLine(const std::vector<std::string_view>& args,
                           std::initializer_list<CliOption> known, const CliOptionHandler& onOption,
                           const CliWordHandler& onWord) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is a word, and after "--" even "--" itself and "-x" are words.
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            if (CliResult error = onWord(arg))
                return error;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        // The name before any '=' is matched against the long and the short names, so "-o=x" works
        // too; onOption is always given the long name.
        const auto option = std::find_if(known.begin(), known.end(), [name](const CliOption& o) {
            return name == o.name || (!o.shortName.empty() && name == o.shortName);
        });
        if (option == known.end())
            return "unknown option '" + std::string(name) + "'";
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!option->takesValue)
                return "option '" + std::string(name) + "' takes no value";
            value = arg.substr(equals + 1);
        } else if (option->takesValue) {
            if (i + 1 >= args.size())
                return "option '" + std::string(name) + "' needs a value" +
                       std::string(option->valueHint);
            // For an option that takes a value, the next argument is taken even when it begins
            // with '-': "--output --json" sets output to "--json".
            value = args[++i];
        }
        if (CliResult error = onOption(option->name, value))
            return error;
    }
    return std::nullopt;
}
