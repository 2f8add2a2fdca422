// A process that logs on to one database the way the program does (its
// Firebird root taken into use, then one attachment) and ends:
//
//   one-logon <database>
//
// The Firebird root comes from FIREBIRD, the login from ISC_USER and
// ISC_PASSWORD. Exit code 0 after the attachment, 1 on an error, 2 on a
// wrong command line.

#include "platform/db/Database.h"
#include "platform/db/FirebirdRoot.h"

#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    const char* root = std::getenv("FIREBIRD");
    const char* user = std::getenv("ISC_USER");
    const char* password = std::getenv("ISC_PASSWORD");
    if (argc != 2 || root == nullptr || user == nullptr || password == nullptr)
        return 2;
    try {
        db::UseFirebirdRoot(root);
        db::Database database;
        database.Attach(argv[1], user, password);
        database.Detach();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "one-logon: " << error.what() << "\n";
        return 1;
    }
}
