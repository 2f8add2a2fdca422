// A process that adds one row to table T of two databases in one
// distributed transaction and kills itself right after a chosen write of
// its commit, the way a power cut would end it there:
//
//   two-phase-kill <first database> <second database> <write> <id>
//
// <write> is prepared-1, prepared-2, committed-1 or committed-2 (the
// members' prepares and commits, in the order they happen); <id> is the
// new row's ID. The Firebird root comes from FIREBIRD, the login from
// ISC_USER and ISC_PASSWORD. Exit code 0 when the commit ended without
// reaching the write, 1 on an error, 2 on a wrong command line.

#include "platform/db/Database.h"
#include "platform/db/DistributedTransaction.h"
#include "platform/db/FirebirdRoot.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace {

db::TwoPhaseWrite killWrite = db::TwoPhaseWrite::Prepared;
std::size_t killMember = 0;

void KillAtTheChosenWrite(db::TwoPhaseWrite write, std::size_t member)
{
    if (write == killWrite && member == killMember)
        std::raise(SIGKILL);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* root = std::getenv("FIREBIRD");
    const char* user = std::getenv("ISC_USER");
    const char* password = std::getenv("ISC_PASSWORD");
    if (argc != 5 || root == nullptr || user == nullptr || password == nullptr)
        return 2;
    const std::string write = argv[3];
    if (write == "prepared-1" || write == "prepared-2")
        killWrite = db::TwoPhaseWrite::Prepared;
    else if (write == "committed-1" || write == "committed-2")
        killWrite = db::TwoPhaseWrite::Committed;
    else
        return 2;
    killMember = write.back() == '1' ? 0 : 1;
    try {
        db::UseFirebirdRoot(root);
        db::Database first;
        db::Database second;
        first.Attach(argv[1], user, password);
        second.Attach(argv[2], user, password);
        db::Transaction one(first);
        db::Transaction two(second);
        db::StartDistributed(one, two);
        for (auto [database, transaction] : {std::pair{&first, &one}, std::pair{&second, &two}}) {
            db::Query insert(*database, *transaction, "INSERT INTO T (ID) VALUES (:ID)");
            insert.ParamByName("ID").SetInteger(std::stoi(argv[4]));
            insert.ExecSQL();
        }
        db::SetTwoPhaseWriteObserver(&KillAtTheChosenWrite);
        one.Commit();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "two-phase-kill: " << error.what() << "\n";
        return 1;
    }
}
