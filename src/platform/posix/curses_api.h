#pragma once
// ncursesw as functions only: without NCURSES_NOMACROS curses.h defines
// macros such as move() and erase() that clash with ordinary C++.

#define NCURSES_NOMACROS 1
#include <curses.h>
