#include "platform/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <string>

namespace nivra {

bool EnvironmentLocaleIsUtf8() {
    // newlocale with "" reads the environment as setlocale would, without
    // changing the process's own locale.
    const locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return false;
    std::string set = ::nl_langinfo_l(CODESET, loc);
    ::freelocale(loc);
    for (char& c : set) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return set == "utf-8" || set == "utf8";
}

}  // namespace nivra
