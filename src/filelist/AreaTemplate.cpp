/*
 * Reads area templates from a text file into a table numbered from 1 and holds the table in use
 * for the whole program. Loading checks and reads the file, brings its text to code page 866 where
 * it can, and cuts it into templates. A loaded table takes effect only once it is passed to
 * SetAreaTemplates.
 */
#include "filelist/AreaTemplate.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "config/Strings.h"
#include "config/TextLines.h"
#include "platform/CodePage866.h"
#include "platform/FileSystem.h"

namespace nivra {

namespace {

std::unique_ptr<TAreaTemplates> gTemplates;

// The whole file; a read error (a failing disk, /proc/self/mem) is a
// reason to report. Only a regular file is opened: a FIFO would block.
bool ReadTemplateFile(const std::string& fileName, std::string& text, std::string& why) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) {
        why = "not found";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return false;
    }
    TFileBytes file = ReadWholeFile(fileName);
    if (!file) {
        const TFileError& e = file.error;
        if (e.call == TFileError::TCall::Open) {
            why = std::string("cannot open: ") + std::strerror(e.code);
        } else if (e.code == ENOMEM) {
            why = "not enough memory to hold the file";
        } else {
            why = std::string("cannot read: ") + std::strerror(e.code);
        }
        return false;
    }
    text = std::move(file.bytes);
    return true;
}

std::string TemplateName(std::string_view line) {
    // The name starts at the first space and keeps it: "[TEMPLATE Foo]" gives " Foo". A header
    // without a space gives an empty name.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        return {};
    }
    std::string name(line.substr(space));
    // Only the header's closing bracket goes; one inside the name is part of it.
    if (!name.empty() && name.back() == ']') {
        name.pop_back();
    }
    return CutStr(name, TAreaTemplate::kMaxName);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

bool TAreaTemplates::Add(TAreaTemplate tpl) {
    // Refusing templates without lines lets the detector take Lines.front() unchecked.
    if (tpl.Lines.empty() || Count() >= kMaxTemplates) {
        return false;
    }
    templates_.push_back(std::move(tpl));
    return true;
}

TAreaTemplates TemplatesInPage(const TAreaTemplates& table, TCodePage page) {
    TAreaTemplates out;
    for (int n = 1; n <= table.Count(); ++n) {
        TAreaTemplate tpl = table.Get(n);
        for (std::string& line : tpl.Lines) {
            std::string converted;
            // A line that cannot be converted stays as it was, so no template is lost and the
            // numbers match those of the source table.
            if (Cp866ToPage(page, line, converted)) line = std::move(converted);
        }
        out.Add(std::move(tpl));
    }
    return out;
}

TAreaTemplates ParseTemplates(std::string_view fileText) {
    std::string cp866;
    const bool ascii = std::all_of(fileText.begin(), fileText.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // From here fileText views cp866, which must therefore live until parsing ends. Text that does
    // not convert is parsed as it stands.
    if (!ascii && Utf8TextToCp866(fileText, cp866)) fileText = cp866;
    TAreaTemplates table;
    TAreaTemplate current;
    bool open = false;
    ForEachTextLine(fileText, kMaxStr, [&](std::string_view line) {
        // The upper-case copy serves only to find the markers in any case; pattern lines are
        // stored as written, since matching minds case.
        const std::string upper = UpCaseCopy(line);
        if (StartsWith(upper, "[TEMPLATE")) {
            // A new header while a template is still open drops the unfinished one.
            current = TAreaTemplate{};
            current.Name = TemplateName(line);
            open = true;
        } else if (open && upper.find("[END") != std::string::npos) {
            // "[END" closes the template wherever it stands in the line, so a pattern line cannot
            // contain it.
            table.Add(std::move(current));
            current = TAreaTemplate{};
            open = false;
        } else if (open && current.LineCount() < TAreaTemplate::kMaxLines) {
            current.Lines.emplace_back(line);
        }
        return table.Count() < TAreaTemplates::kMaxTemplates;
    });
    // A template still open at the end of the file is kept like any other.
    if (open) {
        table.Add(std::move(current));
    }
    return table;
}

std::unique_ptr<TAreaTemplates> LoadTemplates(const std::string& fileName, std::string* why) {
    std::string text, reason;
    if (!ReadTemplateFile(fileName, text, reason)) {
        if (why != nullptr) {
            *why = reason;
        }
        return nullptr;
    }
    // A readable file without templates gives an empty table, not null; null means only that
    // reading failed.
    return std::make_unique<TAreaTemplates>(ParseTemplates(text));
}

// Frees the table before it, so pointers obtained from AreaTemplates, and detectors built on them,
// must not be used afterwards.
void SetAreaTemplates(std::unique_ptr<TAreaTemplates> table) { gTemplates = std::move(table); }

const TAreaTemplates* AreaTemplates() { return gTemplates.get(); }

int HeaderLineCount(int number) {
    const TAreaTemplates* templates = gTemplates.get();
    // An unknown number, or no table at all, counts as a one-line header, so the result is always
    // at least 1.
    if (!templates || number < 1 || number > templates->Count()) return 1;
    return std::max(1, templates->Get(number).LineCount());
}

}  // namespace nivra
