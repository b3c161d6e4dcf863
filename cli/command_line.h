// The words after a command's name as every command of pennarow-cli reads
// them: options with or without a value, and the other words in order.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CliOption {
    std::string_view name;      // "--output"
    std::string_view shortName; // "-o", or empty
    bool takesValue = false;
    // Added to "option 'NAME' needs a value" when the value is missing,
    // e.g. " (text, json or csv)".
    std::string_view valueHint = {};
};

// An error message, or nothing.
using CliResult = std::optional<std::string>;
// Called with the option's long name and its value ("" for an option without one).
using CliOptionHandler = std::function<CliResult(std::string_view name, std::string_view value)>;
using CliWordHandler = std::function<CliResult(std::string_view word)>;

// The word handler of a command that takes one FILE: the first word goes
// into file (and given becomes true), a second is "unexpected argument 'WORD'".
CliWordHandler oneFileWord(std::string& file, bool& given);

// Reads args from left to right and hands each option and each other word to
// its handler; the first error, the parser's or a handler's, ends the reading.
// "--" ends the options; a word that starts with '-' and is longer than "-" is
// an option; "--name=value" and "--name value" give the same value. The
// parser's own errors: "unknown option 'NAME'", "option 'NAME' needs a value",
// "option 'NAME' takes no value".
CliResult parseCommandLine(const std::vector<std::string_view>& args,
                           std::initializer_list<CliOption> known, const CliOptionHandler& onOption,
                           const CliWordHandler& onWord);
