// The trial-balance dump: a command, not a test.
//
//   trial_balance_dump DB OUT [BODY]
//
// Writes to OUT every row, every column, of the trial-balance procedures of
// the company database DB, called the ways the calculations call them:
// both tax modes; the whole company, each facility, and each selection of
// facilities (a facility group of the general chart, each business kind of
// the medical one); the forms that read SP_SISANHYO's rows in turn (the
// settlement trial balance, the medical layouts, facility and facility
// group); and the trial balances that read the balance rows themselves
// (the layouts of the general chart, the department trial balances of each
// facility and department with and without allocation, of each department
// group, and the medical chart's settlement form) where the data's version
// has them. Two dumps of the same data
// taken before and after a change of a procedure's body compare line for
// line with diff: each call is a header line, each row one line of
// "column=value" pairs. BODY, a file holding one statement (an ALTER
// PROCEDURE as isql-fb would run it, without SET TERM and the terminator),
// is run and committed first: the way to put another body of a procedure
// on the same data.

#include "platform/db/Database.h"
#include "platform/db/FbError.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// One attachment that reads; each row a line of "column=value" pairs.
class Reader final {
public:
    explicit Reader(const fs::path& database) : transaction_(database_)
    {
        database_.Attach(database.string(), dbtest::User, dbtest::Password);
        transaction_.Start();
    }

    std::vector<std::string> Lines(const std::string& sql)
    {
        db::Query query(database_, transaction_);
        query.SetParamCheck(false);
        query.SetSQL(sql);
        query.Open();
        std::vector<std::string> lines;
        for (; !query.Eof(); query.Next()) {
            std::string line;
            for (std::size_t i = 0; i < query.FieldCount(); ++i) {
                const db::Field field = query.FieldByIndex(i);
                line += (i == 0 ? "" : "|") + field.Name() + "=" + (field.IsNull() ? "<null>" : field.AsString());
            }
            lines.push_back(std::move(line));
        }
        return lines;
    }

    // The first column of each row.
    std::vector<std::string> Column(const std::string& sql)
    {
        db::Query query(database_, transaction_);
        query.SetSQL(sql);
        query.Open();
        std::vector<std::string> values;
        for (; !query.Eof(); query.Next())
            values.push_back(query.FieldByIndex(0).AsString());
        return values;
    }

    void Execute(const std::string& sql)
    {
        db::Query query(database_, transaction_);
        query.SetParamCheck(false);
        query.SetSQL(sql);
        query.ExecSQL();
        transaction_.Commit();
        transaction_.Start();
    }

    void Restart()
    {
        if (transaction_.InTransaction())
            transaction_.Rollback();
        transaction_.Start();
    }

private:
    db::Database database_;
    db::Transaction transaction_;
};

class Dump final {
public:
    Dump(Reader& reader, std::ofstream& out) : reader_(reader), out_(out) {}

    // Every row of the call, or a line saying the data lacks the procedure.
    void Call(const std::string& call)
    {
        out_ << "== " << call << "\n";
        std::vector<std::string> rows;
        try {
            rows = reader_.Lines("SELECT * FROM " + call);
        } catch (const db::FbError& e) {
            out_ << "(not callable: " << e.what() << ")\n";
            reader_.Restart();
            return;
        }
        for (const std::string& row : rows)
            out_ << row << "\n";
        out_ << "(" << rows.size() << " rows)\n";
        calls_++;
        rows_ += rows.size();
    }

    std::size_t calls_ = 0;
    std::size_t rows_ = 0;

private:
    Reader& reader_;
    std::ofstream& out_;
};

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Run(const fs::path& database, const fs::path& output, const fs::path& body)
{
    dbtest::TestFirebird::Get();
    Reader reader(database);
    if (!body.empty())
        reader.Execute(ReadFile(body));
    std::ofstream out(output, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", output.c_str());
        return 1;
    }
    Dump dump(reader, out);
    // The medical chart's form takes the facility first.
    const std::vector<std::string> first = reader.Column(
        "SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS"
        " WHERE RDB$PROCEDURE_NAME = 'SP_SISANHYO' AND RDB$PARAMETER_TYPE = 0"
        " AND RDB$PARAMETER_NUMBER = 0");
    const bool medical = !first.empty() && first.front() == "PSCODE";
    const std::vector<std::string> facilities = reader.Column("SELECT SCODE FROM SISETUMST ORDER BY SCODE");
    const std::vector<std::string> groups = reader.Column("SELECT DISTINCT GCODE FROM SISETUGROUPLIST ORDER BY GCODE");
    const std::vector<std::string> departments = reader.Column("SELECT BCODE FROM BUMONMST ORDER BY BCODE");
    const std::vector<std::string> departmentGroups =
        reader.Column("SELECT DISTINCT GCODE FROM GROUPLIST ORDER BY GCODE");
    for (const std::string tax : {"0", "1"}) {
        if (!medical) {
            for (const std::string form : {"", "_A4", "_A3"}) {
                dump.Call("SP_SISANHYO" + form + "(" + tax + ", '', '')");
                for (const std::string& s : facilities)
                    dump.Call("SP_SISANHYO" + form + "(" + tax + ", " + Quoted(s) + ", '')");
                for (const std::string& g : groups)
                    dump.Call("SP_SISANHYO" + form + "(" + tax + ", '', " + Quoted(g) + ")");
            }
            for (const std::string earlier : {"0", "1"})
                dump.Call("SP_SISANHYO_KESSAN(" + tax + ", " + earlier + ")");
            for (const std::string& s : facilities) {
                for (const std::string& b : departments)
                    for (const std::string allocated : {"0", "1"})
                        for (const std::string form : {"", "_A4"})
                            dump.Call("SP_SISANHYO_BUMON" + form + "(" + tax + ", " + allocated + ", " + Quoted(s) +
                                      ", " + Quoted(b) + ")");
                for (const std::string& g : departmentGroups)
                    dump.Call("SP_SISANHYO_BUMON_GROUP(" + tax + ", " + Quoted(s) + ", " + Quoted(g) + ")");
            }
            continue;
        }
        dump.Call("SP_SISANHYO_KESSAN(" + tax + ")");
        for (const std::string kind : {"0", "1", "2", "4", "8", "16", "255"}) {
            dump.Call("SP_SISANHYO('', " + tax + ", " + kind + ")");
            dump.Call("SP_SISANHYO_A4('', " + tax + ", " + kind + ")");
            dump.Call("SP_SISANHYO_A3('', " + tax + ", " + kind + ")");
        }
        for (const std::string& s : facilities) {
            dump.Call("SP_SISANHYO(" + Quoted(s) + ", " + tax + ", 0)");
            dump.Call("SP_SISANHYO_A4(" + Quoted(s) + ", " + tax + ", 0)");
            dump.Call("SP_SISANHYO_SISETU(" + Quoted(s) + ", " + tax + ")");
            for (const std::string& b : departments)
                for (const std::string allocated : {"0", "1"})
                    dump.Call("SP_SISANHYO_BUMON(" + Quoted(s) + ", " + Quoted(b) + ", " + tax + ", " + allocated +
                              ")");
        }
        for (const std::string& g : groups)
            dump.Call("SP_SISANHYO_GROUP(" + Quoted(g) + ", " + tax + ")");
    }
    std::printf("%s: %s chart, %zu calls, %zu rows -> %s\n", database.c_str(), medical ? "medical" : "general",
                dump.calls_, dump.rows_, output.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s DATABASE OUTPUT [BODY]\n", argv[0]);
        return 2;
    }
    int result = 1;
    try {
        result = Run(fs::absolute(argv[1]), fs::absolute(argv[2]), argc == 4 ? fs::absolute(argv[3]) : fs::path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
    }
    dbtest::TestFirebird::Get().TearDown();
    return result;
}
