#pragma once
// The help compiler's core (the program nivra-hc is a thin shell around
// it): reads help source text and writes the binary help file that
// THelpFile reads. The source format is plain text, UTF-8:
//
//   ; a comment line
//   .topic NAME NUMBER     starts topic NUMBER (0..9999), referred to as
//                          NAME (letters, digits, '_'); without NUMBER it
//                          takes the previous topic's number + 1
//   .checkrefs             every topic referenced so far must be defined
//                          by now (a reference to a topic that is never
//                          defined is an error at the end in any case)
//   text                   lines starting with a non-blank character form
//                          a paragraph that wraps to the window; they are
//                          joined with one space
//    text                  lines starting with a blank keep their lines as
//                          written (tables, key lists, examples)
//   (empty line)           an empty line on screen; ends the paragraph
//
// In text, {shown text:NAME} is a cross reference to topic NAME showing
// "shown text", {NAME} shows the name itself, and {{ stands for "{". Tabs
// expand to the next multiple of 8 columns. Every error names the source,
// its line and the problem; nothing is written when there is one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nivra {

struct THelpSource {
    std::string name;  // for messages
    std::string text;
};

struct THelpTopicName {
    std::string name;
    int32_t number = 0;
};

struct THelpCompileResult {
    std::string bytes;                   // the help file, when errors is empty
    std::vector<std::string> errors;     // "file:line: problem"
    std::vector<THelpTopicName> topics;  // in source order
};

inline constexpr int32_t kMaxHelpTopic = 9999;

// Compiles the sources as one text, in order.
THelpCompileResult CompileHelp(const std::vector<THelpSource>& sources);

}  // namespace nivra
