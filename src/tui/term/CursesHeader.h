#pragma once
// The one place that pulls in curses (wide-character build). Only the
// terminal back end's .cpp files include it.

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#else
#include <curses.h>
#endif
