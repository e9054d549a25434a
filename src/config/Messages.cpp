/*
 * Keeps one table of decoded texts, filled from the built-in list when first used and then
 * overlaid line by line from message files. Start-up resets the table and loads a file; the
 * configuration step later loads a second file on top without a reset, so a line left empty there
 * keeps what the first file gave. Lookups return references into the table, so a later load
 * changes what an earlier reference reads.
 */
#include "config/Messages.h"

#include <array>
#include <fstream>

#include "config/Config.h"
#include "config/ConfigTable.h"
#include "config/Strings.h"
#include "config/TextLines.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace nivra {

namespace {

constexpr int kTableSize = 64;  // 0..63: the larger of the two builds

// The built-in texts in message-file notation, decoded at start-up.
constexpr std::array<const char*, kTableSize> kBuiltIn = {
    R"("1.20.6 Alpha.")",
    R"(#13#3"Out of memory!")",
    R"(#13#3"File not found: %s")",
    R"(#13#3"Invalid directory")",
    R"(#13#3"File is empty")",
    R"(#13#3"Invalid filename")",
    R"(#13#3"Error reading file %s")",
    R"(#13#3"Error writing file %s")",
    R"("Loading file")",
    R"(#13#3"Reading archive"#13#3"%s"#13#3"Please wait")",
    R"(#13#3"Extracting file"#13#3"%s"#13#3"Please wait")",
    R"(#13#3"Looking for fileareas")",
    R"(#13#3"No fileareas found!")",
    R"("Internal error 1:"#13"Access to not existing line %d")",
    R"(#13#3"Line not found")",
    R"(#13#3"Entering DFS mode!")",
    R"(#13#3"Internal error 2: line not found")",
    R"(#13#3"Create %d freqs ?")",
    R"(#13#3"Error reading help file")",
    R"(#13#3"Invalid value entered")",
    R"m(":))")m",
    R"("~A~bout")",
    R"("Filelist ~i~nfo")",
    R"("~F~rom:")",
    R"("~T~o:")",
    R"("~C~PS")",
    R"("~F~ile")",
    R"("~O~pen")",
    R"("Change ~d~ir")",
    R"("~R~ead config")",
    R"("E~x~it")",
    R"("Fre~q~")",
    R"("Freq ~l~ist")",
    R"("~M~anual freq")",
    R"("~C~reate freqs")",
    R"("~D~elete all")",
    R"("~A~rea")",
    R"("Prev area")",
    R"("Next area")",
    R"("~A~rea list")",
    R"("~S~earch")",
    R"("~F~ind")",
    R"("Search ~a~gain")",
    R"("Search ~b~ack")",
    R"("~G~o to line")",
    R"("~W~indows")",
    R"("~M~ove/resize")",
    R"("~Z~oom")",
    R"("~N~ext")",
    R"("~C~lose")",
    R"("~T~ile")",
    R"("C~a~scade")",
    R"("F1 ~H~elp")",
    R"("Context ~h~elp")",
    R"("~P~revious topic")",
    R"("No file loaded")",
    R"("  %s ~%d~ Bytes")",
    R"("  %s ~%d~ KBytes ")",
    R"("  ~%d~ Bytes in ~%d~ files ")",
    R"("  ~%d~ KBytes in ~%d~ files ")",
    R"(" CPS: ~%d~  Line ~%5d/%-5d~ ")",
    R"(" DL Time: ~%02d:%02d:%02d~  Line ~%5d/%-5d~ ")",
    R"(#3"Busy flag detected!"#13#3"You should not freq now!"#13#3"Create freq anyway ?")",
    R"(#3"Cannot create freq! Continue?")",
};

constexpr const char* kDefaultFileName = "NIVRA.MSG";

// The table and the name of the message file. The constructor decodes the built-in texts, so
// lookups work even before InitMessages.
struct MessageState {
    std::array<std::string, kTableSize> texts;
    std::string fileName = kDefaultFileName;
    MessageState() { Reset(); }
    void Reset() {
        // For example, #13#3"File is empty" becomes byte 13, byte 3 and then the text. The file
        // name is left alone.
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = DecodeLiteral(kBuiltIn[i]);
    }
};

MessageState& State() {
    // Built on the first call, so use from another file's static initialiser does not depend on
    // initialisation order.
    static MessageState state;
    return state;
}

}  // namespace

// This is the highest number, not the number of texts: with 62 there are 63 messages, 0 to 62.
int MessageCount() { return Profile().messageCount; }

const std::string& Message(int n) {
    static const std::string kEmpty;
    // The bound is inclusive for that reason; the check against kTableSize guards the array
    // whatever the profile says.
    if (n < 0 || n > MessageCount() || n >= kTableSize) return kEmpty;
    return State().texts[static_cast<std::size_t>(n)];
}

const std::string& MessageOfEither(int n) {
    static const std::string kEmpty;
    // Only the array bounds count here: with a highest number of 62, message 63 is found here
    // while Message(63) is empty.
    if (n < 0 || n >= kTableSize) return kEmpty;
    return State().texts[static_cast<std::size_t>(n)];
}

void InitMessages() { InitMessages(LocateFile(kDefaultFileName)); }

void InitMessages(const std::string& messageFile) {
    // The reset comes before the load, so texts from an earlier file do not survive where the new
    // one has empty lines or cannot be read.
    MessageState& st = State();
    st.Reset();
    st.fileName = kDefaultFileName;
    LoadMessages(messageFile);
}

void LoadMessages(const std::string& fileName) {
    if (!IsPlainFile(fileName)) return;
    std::ifstream in(fileName, std::ios::binary);
    if (!in.is_open()) return;
    MessageState& st = State();
    int n = 1;
    ForEachTextLine(in, kMaxStr, [&](std::string_view line) {
        if (n > MessageCount() || n >= kTableSize) return false;
        // An empty line still uses up its number. A line holding just two quotes is not empty and
        // blanks the message. The length limit applies after decoding, so quotes and codes do not
        // count towards it.
        if (!line.empty())
            st.texts[static_cast<std::size_t>(n)] = CutStr(DecodeLiteral(line), kMaxMessageLen);
        return ++n <= MessageCount() && n < kTableSize;
    });
}

void ReadMessageSettings() {
    MessageState& st = State();
    // The name returns to the default even when the configuration has no MSGFILE, but the texts
    // already loaded stay.
    st.fileName = kDefaultFileName;
    std::optional<std::string> name = ConfigString("[DIRECTORY]", "MSGFILE");
    if (!name) return;
    st.fileName = SlashPath(*name);
    // Found as the other files the configuration names are: beside it,
    // then in the places the configuration file itself is looked for.
    LoadMessages(LocateConfigFile(st.fileName));
}

// The name as configured, not the located path; it is set even if the load then finds nothing.
const std::string& MessageFileName() { return State().fileName; }

}  // namespace nivra
