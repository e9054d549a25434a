#include "filelist/AreaTemplate.h"

#include <fstream>
#include <iterator>

#include "config/Config.h"
#include "config/Strings.h"
#include "config/TextLines.h"

namespace nivra {

namespace {

std::unique_ptr<TAreaTemplates> gTemplates;

std::string TemplateName(std::string_view line)
{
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

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool TAreaTemplates::Add(TAreaTemplate tpl)
{
    if (tpl.Lines.empty() || Count() >= kMaxTemplates) {
        return false;
    }
    templates_.push_back(std::move(tpl));
    return true;
}

TAreaTemplates ParseTemplates(std::string_view fileText)
{
    TAreaTemplates table;
    TAreaTemplate current;
    bool open = false;
    ForEachTextLine(fileText, kMaxStr, [&](std::string_view line) {
        const std::string upper = UpCaseCopy(line);
        if (StartsWith(upper, "[TEMPLATE")) {
            current = TAreaTemplate{};
            current.Name = TemplateName(line);
            open = true;
        } else if (open && upper.find("[END") != std::string::npos) {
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

std::unique_ptr<TAreaTemplates> LoadTemplates(const std::string& fileName)
{
    if (!IsPlainFile(fileName)) {
        return nullptr;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return nullptr;
    }
    return std::make_unique<TAreaTemplates>(ParseTemplates(text));
}

void SetAreaTemplates(std::unique_ptr<TAreaTemplates> table)
{
    gTemplates = std::move(table);
}

const TAreaTemplates* AreaTemplates()
{
    return gTemplates.get();
}

}  // namespace nivra
