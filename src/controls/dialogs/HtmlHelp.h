#pragma once
// Opens a page of the HTML manual in the help folder with the user's
// default browser (controlrules/HtmlHelpPath.h says where each page lies).

#include <string>

// Always 0; an empty page name opens nothing. A page that is not installed
// is named to the user at once; a desktop without a program to open it
// (the opener xdg-open missing, or ending with a failure) is named in a
// message as soon as the opener has failed, from the event loop.
int OpenHtmlHelp(const std::string& page);
