#pragma once
// Opens a page of the HTML manual in the help folder with the user's
// default browser (controlrules/HtmlHelpPath.h says where each page lies).

#include <string>

// Always 0; an empty page name opens nothing. A page that is not installed,
// or a desktop without a program to open it, is named to the user in a
// message instead of failing without a word.
int OpenHtmlHelp(const std::string& page);
