#pragma once
// What the environment's locale says about text for a terminal. Only asked,
// never set: numbers and dates keep the "C" forms the file formats need.

namespace nivra {

// True when LC_ALL, LC_CTYPE or LANG (the usual precedence) name a locale
// whose character set is UTF-8. Read each time: a test or a child may
// change the environment.
bool EnvironmentLocaleIsUtf8();

}  // namespace nivra
