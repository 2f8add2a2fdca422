/*
 * Checks the company base database that the schema builder produces and that every company update
 * starts from. CompanyBase builds it once per process. Read-only tests open a ProcessCopy, while
 * tests that write take their own copy through CopyOfBase, so none of them sees another's changes.
 * The catalog must hold what kPresent lists (with columns, parameters and keys) and lack what
 * kAbsent says the updates will create, and the drops and alters of the updates run as scripts
 * against a copy. The other tests drive the delivered procedures and triggers: entries built by
 * EntryCall post into period, tax and facility totals, which TotalsOffTheLiveRows compares with
 * the live rows, and the last test opens a copy through the program's data module.
 */
#include "dbupdate/apply/SchemaBuilder.h"
#include "SchemaTestSupport.h"
#include "platform/db/MasterCache.h"

#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/data/DataModule.h"

#include "platform/db/Database.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dbtest::FirebirdTest;
using dbtest::TestFirebird;

using schematest::Options;
using schematest::Quote;
using schematest::Session;
using schematest::SplitCommas;

// The company base, built once per test run.
const std::string& CompanyBase()
{
    // The function-local static builds the base on the first call only. Later calls in the same
    // process return the same path, and the static keeps the returned reference valid.
    static const std::string path = dbtest::BaseMaster(dbupdate::BaseSchema::CompanyDatabase).string();
    return path;
}

// Fixture for the base tests. Each test has its own folder_, where its copies and scripts live.
class SchemaCompanyTest : public FirebirdTest {
protected:
    std::string CopyOfBase(const std::string& name)
    {
        // Each copy has its own name, so one test can keep several databases apart, as the chart
        // test does with one copy per script.
        return dbtest::CopyMasterFile(CompanyBase(), DbPath(name)).string();
    }
    void RunScript(const std::string& database, const std::string& name, const std::string& text)
    {
        // The ofstream is a temporary that is destroyed at the end of its statement. The text is
        // therefore flushed and the file closed before the runner opens it.
        const fs::path script = folder_ / name;
        std::ofstream(script) << text;
        // The callers wrap this call in EXPECT_NO_THROW, so a failing statement has to show up as
        // an exception.
        dbupdate::RunSchemaScript(database, script, Options());
    }
};

// UniqueKey is not a catalog object of its own: it names a table, and the key is looked up by its
// columns.
enum class Kind { Table, View, Procedure, Trigger, Function, Domain, Generator, Constraint, UniqueKey };

// One catalog object to look up. name is the object's own name, or the table's name for UniqueKey.
struct Expected {
    Kind kind;
    const char* name;
    // Table/View: its columns; Procedure: "in:...;out:..."; Trigger: its
    // table; Function: argument count; Constraint: its table; UniqueKey:
    // the key's columns.
    const char* detail;
};

// gtest finds this printer, so SCOPED_TRACE and the failure messages show the name and its detail
// instead of raw bytes.
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << e.name << " (" << e.detail << ")";
}

// What the program and the updates use of the delivered base.
const Expected kPresent[] = {
    {Kind::Domain, "AC_CODE", ""},
    {Kind::Domain, "CURRENCY", ""},
    {Kind::Domain, "LONGINT", ""},
    {Kind::Domain, "AC_NAME", ""},  // the total-name table of 1.0.5 declares its names with it
    {Kind::Generator, "KSSETSWKINIT_GEN", ""},
    {Kind::Generator, "KSSETSWK_GEN", ""},
    {Kind::Generator, "TEKDICTI_GEN", ""},
    {Kind::Generator, "SIWAKE_REC_GEN", ""},
    // Reset, and the earlier years' journals emptied, in a new distributed
    // child of merged data.
    {Kind::Generator, "SIWAKE00_GEN", ""},
    {Kind::Generator, "SIWAKE37_GEN", ""},
    {Kind::Generator, "SIWAKE99_GEN", ""},
    {Kind::Generator, "KSSISAN_GEN", ""},
    {Kind::Table, "KAKOSIWAKE1", "REC,SWKREC,SWKNO,TAISHAKU,HIZUKE,KCODE,R_KCODE,KINGAKU,TEKTEXT,LINKKEY,OPCODE,RTIME"},
    {Kind::Table, "KAKOSIWAKE2", "REC,SWKREC,SWKNO,TAISHAKU,HIZUKE,KCODE,R_KCODE,KINGAKU,TEKTEXT,LINKKEY,OPCODE,RTIME"},
    {Kind::UniqueKey, "KAKOSIWAKE1", "REC"},
    {Kind::Function, "F_ROUND", "1"},
    {Kind::Function, "F_RIGHT", "2"},
    {Kind::Table, "ACCVERSION", "REC,MAJOR,MINOR1,MINOR2,MEMO"},
    {Kind::Table, "ACCDEF1",
     "REC,GROUPID,ENTTEXT,SERIAL,TANTOU,GYOUSHU,DATATYPE,CODETYPE,SCODE1,SCODE2,SKANA,SHOUGOU,POST,ADD1,ADD2,TEL,"
     "AO_ADD1,AO_ADD2,AO_KANA,AO_SIMEI,AO_GYOUSHU,AO_YAGO,AO_KANYU,AO_TEL,AO_SHOKUGYO1,AO_SHOKUGYO2,MAIL,ZZKISHU,"
     "ZKISHU,NENDO,KISHU,KIMATU,KAISI,SIME,KAISINO,GENGOU_FLG,GENGOU_HOSEI,GENGOU_NAME,YAKUMEI1,YAKUMEI2,YAKUMEI3,"
     "OLD_TAX_RATE1,OLD_TAX_RATE5,NEW_TAX_RATE1,NEW_TAX_RATE5,CHG_DAYS1,CHG_DAYS5,KANSA_FIXDATE,KANSA_DATE,CALCU,"
     "TAXU_HASUU,TAXH_HASUU,TAXDEFUH,TAXKANNI,TAXJIGYOU,GENKAPRINT,KANSA_LOCK,TEGATADICSW,CASHFLOWSW,SDAI_HASUU1,"
     "SDAI_HASUU2,CONVERT,SHOUHYOU,SITEN,BUMON,DATALOCK,GENKA_USE,GENKA_HWORD1,GENKA_HWORD5,PASWORD,FUMEI_KCODE,"
     "HOJO_INS_MODE"},
    {Kind::UniqueKey, "ACCDEF1", "REC"},
    {Kind::Table, "ACCDEF2", "KCODE,KNAME"},
    {Kind::Table, "ACCDEF5", "SCODE,BCODE,MNUM,NUM1"},
    {Kind::Table, "ACCREG", "AGROUP,ACODE,ATYPE,ATEXT,AMEMO"},
    {Kind::UniqueKey, "ACCREG", "AGROUP,ACODE"},
    {Kind::Table, "ACCREG_BLOB_BINARY", "FGROUP,FKEY,FTYPE,FVALUE"},
    {Kind::Table, "MSD_HOUKOKU", "MDGROUP,MDCODE,MDTYPE,MDTEXT1"},
    {Kind::Table, "OPINF", "JOBNAME"},
    {Kind::Table, "GENKADIV", "CODE,GDNAM"},
    {Kind::Table, "SISETUMST", "SCODE,SNAME,BUMEX,MB_JIGYOU,XSTR,SIWAKECOUNT"},
    {Kind::UniqueKey, "SISETUMST", "SCODE"},
    {Kind::Table, "BUMONMST", "BCODE,BNAME"},
    {Kind::UniqueKey, "BUMONMST", "BCODE"},
    {Kind::Table, "SISETUBUM", "SCODE,BCODE"},
    {Kind::UniqueKey, "SISETUBUM", "SCODE,BCODE"},
    {Kind::Table, "SISETUGROUPLIST", "GCODE,SCODE"},
    {Kind::Table, "GROUPLIST", "GCODE,BCODE"},
    {Kind::Table, "KAMOKUMST",
     "REC,KCODE,USERCODE,KKANA,KNAME,GROUPM1,GROUPM2,BPFLG,DAC,BLDAC,USE,DELFLG,TAX_LCODE,TAX_RCODE,FUN_LCODE,FUN_RCODE,"
     "HOJOSW,KEIHKUBU,EXT1_A4,EXT1_A3,EXT1_KS"},
    {Kind::UniqueKey, "KAMOKUMST", "KCODE"},
    {Kind::Table, "HOJOMST",
     "REC,KCODE,HCODE,HKANA,HNAME,TAX_LCODE,TAX_RCODE,TAX_NUM,BPFLG,SIME,SAITO,CODATE,GENDO,WARIAISW,WARI1,WARI2,"
     "WARI3,TEGATA,YOKKMK,YOKHOJ,ADDRESS,KOUZA,BANK,SITEN,KANKEI,TORIHIK,RIRITU,RIYUU,TANPO,YOUTO,FURIKOMI,KARINAME,"
     "KARIDADD,RTIME,OPCODE"},
    {Kind::UniqueKey, "HOJOMST", "KCODE,HCODE"},
    {Kind::Table, "KAMOKU_SZ", "SCODE,KCODE,HCODE,BCODE,KAISIZAN,HAIBUN01,HAIBUN16,KAKOZAN"},
    {Kind::Table, "KAMOKU_MS", "SCODE,KCODE,HCODE,BCODE,MNUM,KAR_NUK,KAR_TAX,KAS_NUK,KAS_TAX,BYOSAN,BYOSOKU"},
    {Kind::Table, "KAMOKU_PZ", "SCODE,KCODE,HCODE,BCODE,MNUM,NUKIZAN,ZEIGAKU,KOMIZAN,HAIBUN"},
    {Kind::Table, "KAMOKU_TAX", "SCODE,BCODE,KKUBUN,MNUM,KAR,KAS"},
    {Kind::Table, "YOSOKUINF", "SCODE,BCODE"},
    {Kind::Table, "SIWAKE",
     "REC,SWKREC,SWKNO,DELFLG,TAISHAKU,HIZUKE,MNUM,KESSAN,SDAYNUM,MDAYNUM,DNUM,SNUM,SCODE,SITREC,KGROUP,KCODE,HCODE,"
     "BCODE,KNAME,HNAME,BNAME,TAXCODE,TAXUH,TAXDC,NUK,ZEI,RIT,SIKIN,R_KGROUP,R_KCODE,R_HCODE,R_BCODE,R_KNAME,"
     "R_HNAME,R_BNAME,R_TAXCODE,R_TAXUH,R_TAXDC,R_NUK,R_ZEI,R_RIT,R_SIKIN,KINGAKU,ZEIGAKU,ZEIRITUNO,AUTCALCU,"
     "TAXCALCU,OLDRATE,TEKCODE,TEKTEXT,TORCODE,TORTEXT,FUSEN1,FUSEN2,FUSEN3,FUSEN4,FUSEN5,CTIME,COMMENT,AO_COMMENT,"
     "LINKKEY,LINKKUB,LINKREC,LOCALFLG,RESERVE1,RESERVE2,OPCODE,RTIME,SHONIN_HIZUKE,SHONIN_OPCODE,SHONIN_NAME"},
    {Kind::Table, "SWK_SEARCH", "REC"},
    {Kind::UniqueKey, "SWK_SEARCH", "REC"},
    {Kind::Table, "KANSA", "REC,TITLE,NOTE,JIMUSHO,TANTOU"},
    {Kind::Table, "TORDICTI", "CREC,SCODE,SORTCODE,TEXT,MOVEMENT"},
    {Kind::Table, "SWKDICTI", "REC,SCODE,SORTCODE,TEXT,E_HIZUKE,E_SIWAKE,E_KINGAKU,E_TEKIYOU,E_TORIHIKI,E_CARET"},
    {Kind::Table, "TEKDICTI", "CREC,SCODE,SORTCODE,TEXT,MOVEMENT"},
    {Kind::Table, "TEKDIC",
     "TEKCODE,CREC,KANA,FNUM,TEXT,SCODE,ROW,COL,KAR_KCODE,KAR_HCODE,KAR_BCODE,KAR_TAXCODE,KAS_KCODE,KAS_HCODE,"
     "KAS_BCODE,KAS_TAXCODE,WAITFLG,TAXOLD,TAXNUM,MOVEMENT,HAIBUN,RTIME"},
    {Kind::Table, "TORDIC",
     "TEKCODE,CREC,KANA,MCODE,TEXT,TEKTEXT,SCODE,ROW,COL,KAR_KCODE,KAR_HCODE,KAR_BCODE,KAR_TAXCODE,KAS_KCODE,"
     "KAS_HCODE,KAS_BCODE,KAS_TAXCODE,WAITFLG,TAXOLD,TAXNUM,MOVEMENT,RTIME"},
    {Kind::Table, "ORGDIC_1", "REC,CREC,SORTCODE,TEXT"},
    {Kind::Table, "ORGDIC_2",
     "REC,CREC,KANA,TEXT,ROW,COL,KAR_KCODE,KAR_HCODE,KAR_TAXCODE,KAS_KCODE,KAS_HCODE,KAS_TAXCODE"},
    {Kind::Table, "KS_TRANSSWK", "SCODE"},
    {Kind::View, "SIWAKE_VIEW",
     "REC,SWKREC,SWKNO,DELFLG,TAISHAKU,HIZUKE,MNUM,KESSAN,DNUM,SNUM,MDAYNUM,SDAYNUM,SCODE,SITREC,KGROUP,KCODE,USERCODE,"
     "HCODE,BCODE,KNAME,HNAME,BNAME,TAXCODE,TAXUH,TAXDC,NUK,ZEI,RIT,SIKIN,R_KGROUP,R_KCODE,R_USERCODE,R_HCODE,"
     "R_BCODE,R_KNAME,R_HNAME,R_BNAME,R_TAXCODE,R_TAXUH,R_TAXDC,R_NUK,R_ZEI,R_RIT,R_SIKIN,KINGAKU,ZEIGAKU,ZEIRITUNO,"
     "AUTCALCU,TAXCALCU,OLDRATE,TEKCODE,TEKTEXT,TORCODE,TORTEXT,FUSEN1,FUSEN2,FUSEN3,FUSEN4,FUSEN5,CTIME,COMMENT,"
     "AO_COMMENT,LINKKEY,LINKKUB,LINKREC,LOCALFLG,RESERVE1,RESERVE2,RTIME,OPCODE,SHONIN_HIZUKE,SHONIN_OPCODE,"
     "SHONIN_NAME"},
    // 0.2.2 drops the view and the table before building them anew.
    {Kind::View, "KAMOKU_VIEW",
     "SCODE,SNAME,GROUPM1,GROUPM2,KCODE,USERCODE,KNAME,DAC,BCODE,BNAME,BPFLG,HCODE,HNAME,KAISIZAN"},
    {Kind::Table, "CHARTINF", "OPCODE"},
    {Kind::Procedure, "SP_KAMOKU_TAX_INSERT", "in:PSCODE,PBCODE;out:"},
    {Kind::Procedure, "SP_HOJO_EXIST", "in:PKCODE,PHCODE;out:HCODE"},
    {Kind::Procedure, "SP_GETZANDAKA", "in:PZEIKBN,PDAC,PTAISHAKU,PNUK,PZEI,PZANDAKA;out:ZANDAKA"},
    {Kind::Procedure, "SP_MB_SELECT_SYUGYOU", "in:PSCODE,PBCODE;out:"},
    {Kind::Procedure, "SYSKMKCODEINF", "in:TXT;out:CODE"},
    {Kind::Procedure, "SP_SISANHYO", "in:PTAX,PSCODE,PSITENGROUP;out:"},
    {Kind::Procedure, "SP_SIWAKE_INS",
     "in:HIZUKE,MNUM,KESSAN,SDAYNUM,MDAYNUM,DNUM,SNUM,SCODE,L_KGROUP,L_KCODE,L_HCODE,"
     "L_BCODE,L_KNAME,L_HNAME,L_BNAME,L_TAXCODE,L_TAXUH,L_TAXDC,L_NUK,L_ZEI,L_RIT,"
     "L_SIKIN,R_KGROUP,R_KCODE,R_HCODE,R_BCODE,R_KNAME,R_HNAME,R_BNAME,R_TAXCODE,"
     "R_TAXUH,R_TAXDC,R_NUK,R_ZEI,R_RIT,R_SIKIN,KINGAKU,ZEIGAKU,ZEIRITUNO,AUTCALCU,"
     "TAXCALCU,OLDRATE,TEKCODE,TEKTEXT,TORCODE,TORTEXT,FUSEN1,FUSEN2,FUSEN3,FUSEN4,"
     "FUSEN5,CTIME,COMMENT,AO_COMMENT,LINKKEY,LINKKUB,LINKREC,LOCALFLG,RESERVE1,"
     "RESERVE2,OPCODE;out:NEWREC,NEWSWKREC,NEWSDAYNUM,NEWSITREC"},
    {Kind::Procedure, "SP_UPDATE_KANENDOZAN_SUB", "in:PSCODE,PKCODE,PHCODE,PBCODE,PMNUM,PTAXUH,PVALUE;out:"},
    {Kind::Procedure, "SP_MB_UPDATE_HASSEIYOSAN",
     "in:PSCODE,PKCODE,PBCODE,PKIND,PYOSAN1,PYOSAN2,PYOSAN3,PYOSAN4,PYOSAN5,PYOSAN6,PYOSAN7,PYOSAN8,PYOSAN9,"
     "PYOSAN10,PYOSAN11,PYOSAN12;out:"},
    {Kind::Procedure, "SP_SEIGO_TEKDIC", "in:;out:"},
    {Kind::Procedure, "SP_SEIGO_TORDIC", "in:;out:"},
    // What the later updates (0.1.4 to 2.0.4) drop, alter or read.
    {Kind::Table, "CASHFMST", "CM_REC,CM_KIND,CM_GROUP,CM_ORDER,CM_DEL,CM_MKU,CM_MARGIN,CM_NAME1,CM_HOSEI"},
    {Kind::Table, "CASHFMKU", "CF_REC,CM_REC,CF_CAL,CF_KCODE,CF_CTYPE"},
    {Kind::Generator, "CASHFMST_GEN", ""},
    {Kind::Generator, "CASHFMKU_GEN", ""},
    {Kind::Table, "CASHFMST_SISETU", "SCODE,CM_REC"},
    {Kind::Constraint, "CASHFMST_SISETU_SCODE", "CASHFMST_SISETU"},
    {Kind::Constraint, "CASHFMST_SISET_REC", "CASHFMST_SISETU"},
    {Kind::Trigger, "CASHFMST_SISETU_BEFORE_INSERT", "CASHFMST_SISETU"},
    {Kind::Trigger, "CASHFMST_AFTER_INSERT", "CASHFMST"},
    {Kind::Table, "SWKDIC", "REC,CREC,SCODE,L_KCODE,L_HCODE,L_BCODE,R_KCODE,R_HCODE,R_BCODE"},
    {Kind::Constraint, "SWKDIC_KAR_KCODE", "SWKDIC"},
    {Kind::Constraint, "SWKDIC_KAS_KCODE", "SWKDIC"},
    {Kind::Constraint, "TEKDIC_KAR_KCODE", "TEKDIC"},
    {Kind::Constraint, "TEKDIC_KAS_KCODE", "TEKDIC"},
    {Kind::Constraint, "TEKDIC_KAS_BCODE", "TEKDIC"},
    {Kind::Constraint, "TORDIC_KAR_KCODE", "TORDIC"},
    {Kind::Constraint, "TORDIC_KAS_KCODE", "TORDIC"},
    {Kind::Constraint, "TORDIC_KAS_BCODE", "TORDIC"},
    {Kind::Generator, "HOJOLOG_REC_GEN", ""},
    {Kind::Table, "HOJOLOG", "LOGREC,REC,KCODE,HCODE,HNAME,RTIME,OPCODE"},
    {Kind::Trigger, "HOJOMST_BEFORE_DELETE", "HOJOMST"},
    {Kind::Trigger, "KAMOKUSZ_AFTER_UPDATE", "KAMOKU_SZ"},
    {Kind::Trigger, "KAMOKU_PZ_AFTER_UPDATE", "KAMOKU_PZ"},
    {Kind::Trigger, "ACCDEF1_BEFORE_UPDATE", "ACCDEF1"},
    {Kind::Trigger, "SIWAKE_AFTER_DELETE", "SIWAKE"},
    {Kind::Table, "EXTERA4", "REC,KUBUN,KGROUP,SUBREC,KNAME1"},
    {Kind::Table, "EXTERA3", "REC,KUBUN,KGROUP,SUBREC,KNAME1"},
    {Kind::Table, "EXTERKS", "REC,KUBUN,KGROUP,SUBREC,KNAME1"},
    {Kind::Table, "KESSAN", "REC"},
    {Kind::Table, "ACCTOTALNAME",
     "REC,MB_JIGYOU,VERSION,KGROUP,KESKUBUN,ARRAYNUM,KOUMOKU,PLUSNAME,MINUSNAME,MODIFY,LAYOUT_TEXT,LAYOUT_MAX,"
     "LAYOUT_USE,KESSAN_TEXT,KESSAN_USE"},
    {Kind::Table, "OPDEFSISETU", "OPCODE,SCODE"},
    {Kind::UniqueKey, "OPDEFSISETU", "OPCODE"},
    {Kind::Table, "OPLICENSE", "OPCODE,SCODE"},
    {Kind::UniqueKey, "OPLICENSE", "OPCODE,SCODE"},
    {Kind::Procedure, "SP_ZEIGAKU_ADD",
     "in:PSISCODE,PBUMCODE,PTKCODE,KAR01,KAR02,KAR03,KAR04,KAR05,KAR06,KAR07,KAR08,KAR09,KAR10,KAR11,"
     "KAR12,KAR13,KAR14,KAR15,KAR16,KAS01,KAS02,KAS03,KAS04,KAS05,KAS06,KAS07,KAS08,KAS09,KAS10,KAS11,"
     "KAS12,KAS13,KAS14,KAS15,KAS16,HAIBUN01,HAIBUN02,HAIBUN03,HAIBUN04,HAIBUN05,HAIBUN06,HAIBUN07,"
     "HAIBUN08,HAIBUN09,HAIBUN10,HAIBUN11,HAIBUN12,HAIBUN13,HAIBUN14,HAIBUN15,HAIBUN16;out:"},
    {Kind::Procedure, "SP_SISANHYO_A4", "in:PTAX,PSCODE,PSITENGROUP;out:"},
    {Kind::Procedure, "SP_SISANHYO_A3", "in:PTAX,PSCODE,PSITENGROUP;out:"},
    {Kind::Procedure, "SP_SISANHYO_BUMON_A4", "in:PTAX,PHIBUN,PSCODE,PBCODE;out:"},
    {Kind::Procedure, "SP_SISANHYO_BUMON_A3", "in:PTAX,PHIBUN,PSCODE,PBCODE;out:"},
    {Kind::Procedure, "SP_SISANHYO_KESSAN", "in:PTAX;out:"},
    {Kind::Procedure, "SP_SIWAKE_UPD",
     "in:REC,SWKREC,SWKNO,DELFLG,HIZUKE,MNUM,KESSAN,SDAYNUM,MDAYNUM,DNUM,SNUM,SCODE,L_KGROUP,L_KCODE,"
     "L_HCODE,L_BCODE,L_KNAME,L_HNAME,L_BNAME,L_TAXCODE,L_TAXUH,L_TAXDC,L_NUK,L_ZEI,L_RIT,L_SIKIN,"
     "R_KGROUP,R_KCODE,R_HCODE,R_BCODE,R_KNAME,R_HNAME,R_BNAME,R_TAXCODE,R_TAXUH,R_TAXDC,R_NUK,R_ZEI,"
     "R_RIT,R_SIKIN,KINGAKU,ZEIGAKU,ZEIRITUNO,AUTCALCU,TAXCALCU,OLDRATE,TEKCODE,TEKTEXT,TORCODE,TORTEXT,"
     "FUSEN1,FUSEN2,FUSEN3,FUSEN4,FUSEN5,CTIME,COMMENT,AO_COMMENT,LINKKEY,LINKKUB,LINKREC,LOCALFLG,"
     "RESERVE1,RESERVE2,OPCODE;out:NEWREC,NEWSWKREC,NEWSWKNO,UPREC"},
    {Kind::Procedure, "SP_SIWAKE_DEL", "in:SWKREC,OPCODE;out:RESULT"},
    {Kind::Procedure, "SP_SIWAKE_REPAIR", "in:;out:RPCNT"},
    {Kind::Procedure, "SP_MONITOR_LISTUP", "in:PSCODE,PSWKREC,PSWKNO,PDELFLG1,PDELFLG2,PDELFLG3,POFFSET,PLIMIT;out:"},
    {Kind::Procedure, "SP_MONITOR_LISTDOWN", "in:PSCODE,PSWKREC,PSWKNO,PDELFLG1,PDELFLG2,PDELFLG3,POFFSET,PLIMIT;out:"},
    {Kind::Procedure, "SP_UPDATE_YOSANSUB", "in:PSCODE,PKCODE,PHCODE,PBCODE,PMNO,PVALUE;out:"},
    {Kind::Procedure, "SP_UPDATE_YOSAN",
     "in:PHASSEI,PSCODE,PKCODE,PHCODE,PBCODE,PVALUE1,PVALUE2,PVALUE3,PVALUE4,PVALUE5,PVALUE6,PVALUE7,"
     "PVALUE8,PVALUE9,PVALUE10,PVALUE11,PVALUE12;out:"},
    {Kind::Procedure, "SP_SETHOJOKAISIZAN", "in:PTAX;out:BCOUNT,PCOUNT"},
    {Kind::Procedure, "SP_KURIKOSIZANDAKA", "in:PTAX,PSCODE;out:"},
    {Kind::Procedure, "SP_KURIKOSIBUMONZANDAKA", "in:PTAX,PSCODE;out:"},
    {Kind::Procedure, "SP_KANENDO_GROUPZANDAKA", "in:PGCODE;out:"},
    {Kind::Procedure, "SP_BUMONKAISIZAN_COUNT", "in:PSCODE;out:RECCOUNT"},
    {Kind::Procedure, "SP_BUMONKAISIZAN_LIST", "in:PSCODE;out:"},
    {Kind::Procedure, "SP_KAISIZAN_COUNT", "in:PSCODE,PSHOKUTI;out:RECCOUNT"},
    {Kind::Procedure, "SP_KAISIZAN_LIST", "in:PSCODE,PSHOKUTI;out:"},
    {Kind::Procedure, "SP_KANENDOZAN_YOMIKOMI", "in:PSCODE,PBCODE;out:"},
    {Kind::Procedure, "SP_KANENDO_BUMON_GROUPZANDAKA", "in:PSCODE,PGCODE;out:"},
    {Kind::Procedure, "SP_KANENDO_BUMON_ZANDAKA", "in:PSCODE,PBCODE,PHIBUN;out:"},
    {Kind::Procedure, "SP_KANENDO_ZANDAKA", "in:PSCODE;out:"},
    {Kind::Procedure, "SP_MB_SELECT_KANENDOZAN", "in:PSCODE,PBCODE,PTAXUH;out:"},
    {Kind::Procedure, "SP_MB_SELECT_YOSAN", "in:PSCODE,PBCODE;out:"},
    {Kind::Procedure, "SP_MB_SELECT_YOSOKU", "in:PSCODE,PBCODE;out:"},
    {Kind::Procedure, "SP_MB_UPDATE_JISSEKIYOSAN", "in:PSCODE,PKCODE,PBCODE,PTAIHI,PMNUM1,PMNUM2;out:"},
    {Kind::Procedure, "SP_SISANHYO_BUMON", "in:PTAX,PHIBUN,PSCODE,PBCODE;out:"},
    {Kind::Procedure, "SP_SISANHYO_BUMON_GROUP", "in:PTAX,PSCODE,PGCODE;out:"},
    {Kind::Procedure, "SP_YOSAN_READ", "in:PSCODE,PBCODE;out:"},
    {Kind::Procedure, "SP_ZENKURI", "in:SCODE,KAMOKUCODE;out:BCODE,KAISIZAN"},
    // What 0.1.1 drops, in its order, and 0.1.3 after it.
    {Kind::Procedure, "SP_KS_BUMONHB_ADD", "in:PSCODE;out:"},
    {Kind::Procedure, "SP_KS_SISAN_MUJUN", "in:PSCODE;out:"},
    {Kind::Procedure, "SP_KS_DAICHO_UPDATE",
     "in:PREC,PHIZUKE,PDTYPE,PTEKIYO,PSYUTOKIN,PKISHU,PSYOKYAKU,PBOKAGAKU;out:"},
    {Kind::Procedure, "SP_KS_BUMONHB_REC_ADD", "in:PREC,PSCODE,PBCODE,PHAIBUN;out:"},
    {Kind::Trigger, "SIWAKE_AFTER_INSERT", "SIWAKE"},
    {Kind::Trigger, "SIWAKE_AFTER_UPDATE", "SIWAKE"},
    {Kind::Constraint, "KSDAICHO_REC", "KS_DAICHO"},
    {Kind::Constraint, "KSBUMONHB_REC", "KS_BUMONHB"},
    {Kind::Constraint, "KSBUMONHB_SBCODE", "KS_BUMONHB"},
    {Kind::Trigger, "SISETUMST_AFTER_INSERT", "SISETUMST"},
    {Kind::Trigger, "KAMOKUMST_AFTER_INSERT", "KAMOKUMST"},
    {Kind::Procedure, "SP_KS_INSSETSWK_CALL_SISETU", "in:PSCODE;out:"},
    {Kind::Procedure, "SP_KS_INSSETSWK_CALL_KAMOKU", "in:PKCODE,PGROUPM1;out:"},
    {Kind::Procedure, "SP_KS_INSSETSWK", "in:PSCODE,PGROUPM1,PKCODE;out:"},
    {Kind::Constraint, "KSSETSWKINIT_BAIEKIKCODE", "KS_SETSWK_INIT"},
    {Kind::Constraint, "KSSETSWKINIT_BAISONKCODE", "KS_SETSWK_INIT"},
    {Kind::Constraint, "KSSETSWKINIT_JYOSONKCODE", "KS_SETSWK_INIT"},
    {Kind::Constraint, "KSSETSWKINIT_KCODE", "KS_SETSWK_INIT"},
    {Kind::Constraint, "KSSETSWKINIT_RUIKEIKCODE", "KS_SETSWK_INIT"},
    {Kind::Constraint, "KSSETSWKINIT_SYOKYAKUKCODE", "KS_SETSWK_INIT"},
    {Kind::Trigger, "KSSETSWKINIT_BEFORE_INSERT", "KS_SETSWK_INIT"},
    {Kind::Constraint, "KSSETSWK_BAIEKIKHCODE", "KS_SETSWK"},
    {Kind::Constraint, "KSSETSWK_BAISONKHCODE", "KS_SETSWK"},
    {Kind::Constraint, "KSSETSWK_JYOSONKHCODE", "KS_SETSWK"},
    {Kind::Constraint, "KSSETSWK_KCODE", "KS_SETSWK"},
    {Kind::Constraint, "KSSETSWK_RUIKEIKHCODE", "KS_SETSWK"},
    {Kind::Constraint, "KSSETSWK_SCODE", "KS_SETSWK"},
    {Kind::Constraint, "KSSETSWK_SYOKYAKUKHCODE", "KS_SETSWK"},
    {Kind::Trigger, "KSSETSWK_BEFORE_INSERT", "KS_SETSWK"},
    {Kind::Constraint, "KSSISAN_KHCODE", "KS_SISAN"},
    {Kind::Constraint, "KSSISAN_SCODE", "KS_SISAN"},
    {Kind::Constraint, "KSSISAN_SIHAKHCODE", "KS_SISAN"},
    {Kind::Constraint, "KSSISAN_SYUNYUKHCODE", "KS_SISAN"},
    {Kind::Constraint, "KANSA_ITEM_SIWAKE", "KANSA_ITEM"},
    {Kind::Constraint, "KANSA_ITEM_MOTO", "KANSA_ITEM"},
    {Kind::Constraint, "KANSA_ITEM_MOTBCODE", "KANSA_ITEM"},
    {Kind::Constraint, "KANSA_ITEM_MOTHCODE", "KANSA_ITEM"},
    {Kind::Constraint, "KANSA_ITEM_MOTKCODE", "KANSA_ITEM"},
    {Kind::Constraint, "KANSA_ITEM_TOZBCODE", "KANSA_ITEM"},
    {Kind::Constraint, "KANSA_ITEM_TOZHCODE", "KANSA_ITEM"},
    {Kind::Constraint, "KANSA_ITEM_TOZKCODE", "KANSA_ITEM"},
};

// Created or added by the updates (0.1.1 to 0.1.3 and the column checks
// they carry, and later ones) without dropping first: a base that had them
// would stop them.
const Expected kAbsent[] = {
    {Kind::Procedure, "SP_KS_SISAN_SYUFUKU_HAIBUNRITU", ""},
    {Kind::Procedure, "ONE_TIME_PROC", ""},
    {Kind::Procedure, "SP_TOUZACHOSEIHYO_LISTUP", ""},
    {Kind::Procedure, "SP_TOUZACHOSEIHYO_LISTDOWN", ""},
    {Kind::Procedure, "SP_TOUZACHOSEIHYO_ZENZAN", ""},
    {Kind::Table, "ACCDEF1", "SDAI_HASUU3,KESSAN_KIKAN,CASHFLOW_KIKAN1,CASHFLOW_KIKAN2,WEB_HOLDER"},
    {Kind::Table, "KAMOKUMST", "GROUPM0"},
    {Kind::Table, "KAMOKU_MS", "RYOSAN"},
    {Kind::Table, "TUSIN_ID", ""},
    // Created by the later updates with a plain CREATE, or added as columns.
    {Kind::Trigger, "BUMONMST_BEFORE_DELETE", "BUMONMST"},
    {Kind::Trigger, "SISETUMST_AFTER_INSERT2", "SISETUMST"},
    {Kind::Table, "KESSAN", "CHUKI_TITLEPRINT"},
    {Kind::Table, "EXTERKS", "AO_KISHUZAN,AO_KIMATUZAN"},
    {Kind::Table, "KAMOKUMST",
     "NAVIGORE_BADRATE,NAVIGORE_BADKIND,NAVIGORE_GOODRATE,NAVIGORE_GOODKIND,NAVIGORE_YOJITU_RATE1,"
     "NAVIGORE_YOJITU_KIND1,NAVIGORE_YOJITU_RATE2,NAVIGORE_YOJITU_KIND2"},
};

// Counts the catalog rows of the object: 1 when it is present, 0 when it is absent. Tables and
// views share RDB$RELATIONS and are told apart by RDB$VIEW_BLR, so a view of the expected name
// does not count as a table. UniqueKey returns -1, which matches neither expectation.
int CountObject(Session& session, const Expected& e)
{
    // The name becomes an SQL literal once, for every branch.
    const std::string name = Quote(e.name);
    switch (e.kind) {
    case Kind::Table:
        return session.Count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL AND RDB$RELATION_NAME = " +
                             name);
    case Kind::View:
        return session.Count(
            "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NOT NULL AND RDB$RELATION_NAME = " + name);
    case Kind::Procedure:
        return session.Count("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = " + name);
    // A trigger counts only on the table given in detail, so a trigger of the same name on another
    // table gives 0. Constraints are matched the same way below.
    case Kind::Trigger:
        return session.Count("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = " + name +
                             " AND RDB$RELATION_NAME = " + Quote(e.detail));
    case Kind::Function:
        return session.Count("SELECT COUNT(*) FROM RDB$FUNCTIONS WHERE RDB$FUNCTION_NAME = " + name);
    case Kind::Domain:
        return session.Count("SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME = " + name);
    case Kind::Generator:
        return session.Count("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = " + name);
    case Kind::Constraint:
        return session.Count("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = " + name +
                             " AND RDB$RELATION_NAME = " + Quote(e.detail));
    case Kind::UniqueKey:
        // Keys have no catalog name of their own here, so ExpectPresent checks them by their
        // columns.
        break;
    }
    return -1;
}

// Returns 1 when the table or view has the column and 0 when it does not.
int CountColumn(Session& session, const std::string& relation, const std::string& column)
{
    return session.Count("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = " + Quote(relation) +
                         " AND RDB$FIELD_NAME = " + Quote(column));
}

// Joins the parameter names of one direction in declaration order, as in "PKCODE,PHCODE". Type 0
// selects the inputs and 1 the outputs, as Firebird stores them. No parameters give an empty
// string. TRIM removes the blank padding of the catalog's CHAR names.
std::string Parameters(Session& session, const std::string& procedure, int type)
{
    std::string names;
    for (const auto& row : session.Rows("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS"
                                        " WHERE RDB$PROCEDURE_NAME = " +
                                        Quote(procedure) + " AND RDB$PARAMETER_TYPE = " + std::to_string(type) +
                                        " ORDER BY RDB$PARAMETER_NUMBER"))
        names += (names.empty() ? "" : ",") + row[0];
    return names;
}

void ExpectPresent(Session& session, const Expected& e)
{
    // A key is found when any primary or unique constraint on the table has exactly the listed
    // columns in position order. Detail "AGROUP,ACODE" matches a key on (AGROUP, ACODE), but not
    // one on (ACODE, AGROUP) or one with a third column.
    if (e.kind == Kind::UniqueKey) {
        bool found = false;
        for (const auto& key : session.Rows("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS"
                                            " WHERE RDB$RELATION_NAME = " +
                                            Quote(e.name) + " AND RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE')")) {
            std::string columns;
            // Each constraint's index segments are read in position order and joined the way
            // detail is written, so the comparison is a plain string match.
            for (const auto& segment : session.Rows("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS"
                                                    " WHERE RDB$INDEX_NAME = " +
                                                    Quote(key[0]) + " ORDER BY RDB$FIELD_POSITION"))
                columns += (columns.empty() ? "" : ",") + segment[0];
            found = found || columns == e.detail;
        }
        EXPECT_TRUE(found) << "no key (" << e.detail << ") on " << e.name;
        return;
    }
    // When the object is missing, ASSERT leaves this helper at once, so no column or parameter
    // check runs on it. The caller's loop then moves on to the next entry.
    ASSERT_EQ(CountObject(session, e), 1) << e.name;
    if (e.kind == Kind::Table || e.kind == Kind::View) {
        // Every listed column must exist. A table may have more, so columns added later do not
        // make it fail.
        for (const std::string& column : SplitCommas(e.detail))
            EXPECT_EQ(CountColumn(session, e.name, column), 1) << e.name << "." << column;
        if (e.kind == Kind::View) {  // a view has exactly the listed columns
            EXPECT_EQ(
                session.Count("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = " + Quote(e.name)),
                static_cast<int>(SplitCommas(e.detail).size()));
        }
    } else if (e.kind == Kind::Procedure) {
        const std::string detail = e.detail;
        // detail has the form "in:A,B;out:C".
        const auto semicolon = detail.find(';');
        // Takes the text after the three characters of "in:" up to the semicolon.
        // "in:PKCODE,PHCODE;out:HCODE" gives "PKCODE,PHCODE", and "in:;out:" gives "", which
        // requires no inputs.
        EXPECT_EQ(Parameters(session, e.name, 0), detail.substr(3, semicolon - 3)) << e.name << " inputs";
        // Skipping the five characters of ";out:" gives "HCODE" for the example above.
        const std::string out = detail.substr(semicolon + 5);
        // An empty output list leaves the outputs unchecked rather than requiring none.
        if (!out.empty()) {
            EXPECT_EQ(Parameters(session, e.name, 1), out) << e.name << " outputs";
        }
    } else if (e.kind == Kind::Function) {
        // Only named arguments count toward the listed number, for example 2 for F_RIGHT.
        EXPECT_EQ(session.Count("SELECT COUNT(*) FROM RDB$FUNCTION_ARGUMENTS WHERE RDB$FUNCTION_NAME = " +
                                Quote(e.name) + " AND RDB$ARGUMENT_NAME IS NOT NULL"),
                  std::stoi(e.detail));
    }
}

// ---------------------------------------------------------------------------

TEST_F(SchemaCompanyTest, BuildsAtDataVersion010)
{
    // Read-only tests open ProcessCopy instead of a per-test copy from CopyOfBase.
    Session session(dbtest::ProcessCopy(CompanyBase()).string());
    const auto rows =
        session.Rows("SELECT MON$PAGE_SIZE, TRIM(RDB$CHARACTER_SET_NAME) FROM MON$DATABASE CROSS JOIN RDB$DATABASE");
    ASSERT_EQ(rows.size(), 1u);
    // The base has pages of 16384 bytes and the SJIS_0208 character set.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"16384", "SJIS_0208"}));
    // There is a single version row, REC 1, and it records 0.1.0, the version the company updates
    // start from.
    EXPECT_EQ(session.Rows("SELECT REC, MAJOR, MINOR1, MINOR2 FROM ACCVERSION"),
              (std::vector<std::vector<std::string>>{{"1", "0", "1", "0"}}));
    // ACCDEF1 holds one settings row, REC 1, which the updates and the triggers address by REC =
    // 1.
    EXPECT_EQ(session.Rows("SELECT REC, DATATYPE, CODETYPE FROM ACCDEF1"),
              (std::vector<std::vector<std::string>>{{"1", "1", "1"}}));
}

TEST_F(SchemaCompanyTest, EverythingTheProgramAndTheUpdatesUseIsThere)
{
    Session session(dbtest::ProcessCopy(CompanyBase()).string());
    for (const Expected& e : kPresent) {
        // Each failure names the entry it came from.
        SCOPED_TRACE(::testing::PrintToString(e));
        ExpectPresent(session, e);
    }
}

TEST_F(SchemaCompanyTest, NothingTheUpdatesCreateIsThereYet)
{
    Session session(dbtest::ProcessCopy(CompanyBase()).string());
    for (const Expected& e : kAbsent) {
        SCOPED_TRACE(::testing::PrintToString(e));
        // A table entry with columns checks only those columns, since the table itself exists
        // (ACCDEF1, KAMOKUMST). An entry with an empty detail, such as TUSIN_ID, requires the
        // whole object to be missing.
        if (e.kind == Kind::Table && *e.detail != '\0') {
            for (const std::string& column : SplitCommas(e.detail))
                EXPECT_EQ(CountColumn(session, e.name, column), 0) << e.name << "." << column;
        } else {
            EXPECT_EQ(CountObject(session, e), 0) << e.name;
        }
    }
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM GENKADIV WHERE CODE = 6"), 0);  // 0.1.1 inserts it
}

// The accounts the fixed-asset settings of the updates name through
// foreign keys, for corporations and individuals alike.
const char* const kSeedAccounts[] = {"1401", "1402", "1403", "1404", "1405", "1406", "1407", "1408", "1409", "1410",
                                     "1411", "1412", "1416", "1501", "1502", "1503", "1504", "1505", "1506", "1601",
                                     "1602", "1603", "1604", "1605", "1606", "1607", "1608", "1620", "1701", "1702",
                                     "1703", "5606", "6204", "6202", "8101", "8201", "8202", "2205"};

TEST_F(SchemaCompanyTest, ChartHoldsEveryAccountTheSeedsReferTo)
{
    // The fixed-asset settings that 0.1.1, 0.2.2 and 2.0.4 insert for both
    // data types refer to these accounts through foreign keys.
    Session session(dbtest::ProcessCopy(CompanyBase()).string());
    // Each seed account must be in the chart exactly once.
    for (const char* code : kSeedAccounts)
        EXPECT_EQ(session.Count(std::string("SELECT COUNT(*) FROM KAMOKUMST WHERE KCODE = ") + Quote(code)), 1) << code;
    // The asset groups the settings procedure classifies by.
    struct Group {
        const char* from;
        const char* to;
        int low;
        int high;
    };
    // Pairs a range of accounts with the GROUPM1 range its accounts must fall in. Account 1501,
    // for instance, needs a GROUPM1 from 1600 to 1699.
    const Group groups[] = {{"1401", "1416", 1400, 1599},
                            {"1501", "1506", 1600, 1699},
                            {"1601", "1620", 1700, 1799},
                            {"1701", "1703", 1800, 1800}};
    // The count finds the accounts of a range whose group lies outside it, so 0 means every
    // account is in place. GROUPM1 is cast so that it compares as a number.
    for (const Group& g : groups)
        EXPECT_EQ(session.Count(std::string("SELECT COUNT(*) FROM KAMOKUMST WHERE KCODE BETWEEN ") + Quote(g.from) +
                                " AND " + Quote(g.to) + " AND CAST(GROUPM1 AS INTEGER) NOT BETWEEN " +
                                std::to_string(g.low) + " AND " + std::to_string(g.high)),
                  0)
            << g.from;
    // Every account has its own sub-account row, and the company facility
    // its 16 period rows per account.
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM KAMOKUMST K WHERE NOT EXISTS"
                            " (SELECT 1 FROM HOJOMST H WHERE H.KCODE = K.KCODE AND H.HCODE = ' ')"),
              0);
    // With N accounts, the company facility must hold 16 × N period rows, so one missing account
    // shows as a shortfall of 16.
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM KAMOKU_MS WHERE SCODE = ' ' AND HCODE = ' ' AND BCODE = ' '"),
              16 * session.Count("SELECT COUNT(*) FROM KAMOKUMST"));
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM KAMOKU_TAX WHERE SCODE = ' ' AND BCODE = ' '"), 32);
}

TEST_F(SchemaCompanyTest, SystemAccountsAreFoundByName)
{
    const char* const names[] = {"現金",           "仮払消費税", "仮受消費税", "諸口",
                                 "繰越利益剰余金", "受取手形",   "割引手形",   "裏書手形"};
    Session session(dbtest::ProcessCopy(CompanyBase()).string());
    for (const char* name : names) {
        const auto rows = session.Rows(std::string("SELECT A.KCODE, K.USERCODE FROM ACCDEF2 A"
                                                   " INNER JOIN KAMOKUMST K ON (A.KCODE=K.KCODE)"
                                                   " WHERE A.KNAME=") +
                                       Quote(name));
        // Each name must lead to exactly one account.
        ASSERT_EQ(rows.size(), 1u) << name;
        // The chart's own name for that code must be the same text.
        EXPECT_EQ(session.Value("SELECT KNAME FROM KAMOKUMST WHERE KCODE = " + Quote(rows[0][0])), name);
        // Given the name, SYSKMKCODEINF must return the code that ACCDEF2 holds for it.
        EXPECT_EQ(session.Value("SELECT CODE FROM SYSKMKCODEINF(" + Quote(name) + ")"), rows[0][0]);
    }
    // An unknown name yields one row with an empty code, not an empty result.
    EXPECT_EQ(session.Rows("SELECT CODE FROM SYSKMKCODEINF('存在しない')"),
              (std::vector<std::vector<std::string>>{{""}}));
}

TEST_F(SchemaCompanyTest, IndividualAndMedicalChartsKeepTheSeedAccountsAndNameTheirSystemAccounts)
{
    // Each case gives the script to run, the DATATYPE it must leave, the names the program looks
    // up for that kind of chart, and the trial-balance query to sum.
    struct Case {
        const char* script;
        const char* dataType;
        std::vector<const char*> names;  // system accounts the program looks up for this kind
        const char* trialBalance;        // the trial balance the export reads for this kind
    };
    const Case cases[] = {
        {"qhacc-chart-individual.sql",
         "2",
         {"現金", "仮払消費税", "仮受消費税", "諸口", "繰越利益剰余金", "事業主貸", "事業主借", "元入金"},
         "SELECT COUNT(*), SUM(KAISIZAN) FROM SP_SISANHYO(0, '', '')"},
        {"qhacc-chart-medical.sql",
         "3",
         {"現金", "仮払消費税", "仮受消費税", "諸口", "前期繰越利益", "給料", "賞与", "賞与引当金繰入額",
          "退職給付費用"},
         "SELECT COUNT(*), SUM(KAISIZAN) FROM SP_SISANHYO('', 0, 0) WHERE GROUPR1 = GROUPM1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each script works on its own copy named after it, so the medical chart never meets the
        // individual one.
        const std::string path = CopyOfBase(std::string(c.script) + ".fdb");
        // The chart scripts come from the base folder of the source tree's SQL directory and run
        // over the copy like any schema script.
        dbupdate::RunSchemaScript(path, fs::path(LEDRIX_SQL_DIR) / "base" / c.script, Options());
        Session session(path);
        EXPECT_EQ(session.Value("SELECT DATATYPE FROM ACCDEF1 WHERE REC = 1"), c.dataType);
        for (const char* code : kSeedAccounts)
            EXPECT_EQ(session.Count(std::string("SELECT COUNT(*) FROM KAMOKUMST WHERE KCODE = ") + Quote(code)), 1)
                << code;
        // The join needs the same name in ACCDEF2 and in the chart, so an account renamed in only
        // one of them fails here.
        for (const char* name : c.names) {
            const auto rows = session.Rows(std::string("SELECT A.KCODE FROM ACCDEF2 A INNER JOIN KAMOKUMST K"
                                                       " ON (A.KCODE = K.KCODE AND A.KNAME = K.KNAME)"
                                                       " WHERE A.KNAME = ") +
                                           Quote(name));
            EXPECT_EQ(rows.size(), 1u) << name;
        }
        // Every account in use still has its period rows in the company facility.
        EXPECT_EQ(session.Count("SELECT COUNT(*) FROM KAMOKU_MS WHERE SCODE = ' ' AND HCODE = ' ' AND BCODE = ' '"),
                  16 * session.Count("SELECT COUNT(*) FROM KAMOKUMST"));
        // The trial balance must return one row per account, with opening balances that sum to 0:
        // "120|0" for a chart of 120 accounts.
        EXPECT_EQ(session.Line(c.trialBalance), std::to_string(session.Count("SELECT COUNT(*) FROM KAMOKUMST")) + "|0");
        // Every account sits on a line of its own group in each layout, or
        // the fixed-form and settlement statements would leave it out.
        for (const auto& [layout, column] :
             {std::pair{"EXTERA4", "EXT1_A4"}, {"EXTERA3", "EXT1_A3"}, {"EXTERKS", "EXT1_KS"}})
            EXPECT_EQ(session.Lines(std::string("SELECT K.KCODE FROM KAMOKUMST K WHERE NOT EXISTS (SELECT 1 FROM ") +
                                    layout + " L WHERE L.REC = K." + column + " AND L.KGROUP = K.GROUPM1)"),
                      std::vector<std::string>{})
                << layout;
    }
}

TEST_F(SchemaCompanyTest, FirstUpdatesCanDropWhatTheyReplace)
{
    // The drops of 0.1.1 and 0.1.3 in their order: any dependency the base
    // adds on these objects, or one missing, stops the script.
    const std::string path = CopyOfBase("drops.fdb");
    // The statements run in the order listed. One that fails throws, and EXPECT_NO_THROW reports
    // it.
    EXPECT_NO_THROW(RunScript(path, "drops.sql",
                              "DROP PROCEDURE SP_KS_BUMONHB_ADD;\n"
                              "DROP PROCEDURE SP_KS_SISAN_MUJUN;\n"
                              "DROP PROCEDURE SP_KS_DAICHO_UPDATE;\n"
                              "DROP PROCEDURE SP_KS_BUMONHB_REC_ADD;\n"
                              "DROP TRIGGER SIWAKE_AFTER_INSERT;\n"
                              "DROP TRIGGER SIWAKE_AFTER_UPDATE;\n"
                              "ALTER TABLE KS_DAICHO DROP CONSTRAINT KSDAICHO_REC;\n"
                              "DROP TABLE KS_DAICHO;\n"
                              "ALTER TABLE KS_BUMONHB DROP CONSTRAINT KSBUMONHB_REC;\n"
                              "ALTER TABLE KS_BUMONHB DROP CONSTRAINT KSBUMONHB_SBCODE;\n"
                              "DROP TABLE KS_BUMONHB;\n"
                              "DROP TRIGGER SISETUMST_AFTER_INSERT;\n"
                              "DROP TRIGGER KAMOKUMST_AFTER_INSERT;\n"
                              "DROP PROCEDURE SP_KS_INSSETSWK_CALL_SISETU;\n"
                              "DROP PROCEDURE SP_KS_INSSETSWK_CALL_KAMOKU;\n"
                              "DROP PROCEDURE SP_KS_INSSETSWK;\n"
                              "ALTER TABLE KS_SETSWK_INIT DROP CONSTRAINT KSSETSWKINIT_BAIEKIKCODE;\n"
                              "ALTER TABLE KS_SETSWK_INIT DROP CONSTRAINT KSSETSWKINIT_BAISONKCODE;\n"
                              "ALTER TABLE KS_SETSWK_INIT DROP CONSTRAINT KSSETSWKINIT_JYOSONKCODE;\n"
                              "ALTER TABLE KS_SETSWK_INIT DROP CONSTRAINT KSSETSWKINIT_KCODE;\n"
                              "ALTER TABLE KS_SETSWK_INIT DROP CONSTRAINT KSSETSWKINIT_RUIKEIKCODE;\n"
                              "ALTER TABLE KS_SETSWK_INIT DROP CONSTRAINT KSSETSWKINIT_SYOKYAKUKCODE;\n"
                              "DROP TRIGGER KSSETSWKINIT_BEFORE_INSERT;\n"
                              "DROP TABLE KS_SETSWK_INIT;\n"
                              "ALTER TABLE KS_SETSWK DROP CONSTRAINT KSSETSWK_BAIEKIKHCODE;\n"
                              "ALTER TABLE KS_SETSWK DROP CONSTRAINT KSSETSWK_BAISONKHCODE;\n"
                              "ALTER TABLE KS_SETSWK DROP CONSTRAINT KSSETSWK_JYOSONKHCODE;\n"
                              "ALTER TABLE KS_SETSWK DROP CONSTRAINT KSSETSWK_KCODE;\n"
                              "ALTER TABLE KS_SETSWK DROP CONSTRAINT KSSETSWK_RUIKEIKHCODE;\n"
                              "ALTER TABLE KS_SETSWK DROP CONSTRAINT KSSETSWK_SCODE;\n"
                              "ALTER TABLE KS_SETSWK DROP CONSTRAINT KSSETSWK_SYOKYAKUKHCODE;\n"
                              "DROP TRIGGER KSSETSWK_BEFORE_INSERT;\n"
                              "DROP TABLE KS_SETSWK;\n"
                              "ALTER TABLE KS_SISAN DROP CONSTRAINT KSSISAN_KHCODE;\n"
                              "ALTER TABLE KS_SISAN DROP CONSTRAINT KSSISAN_SCODE;\n"
                              "ALTER TABLE KS_SISAN DROP CONSTRAINT KSSISAN_SIHAKHCODE;\n"
                              "ALTER TABLE KS_SISAN DROP CONSTRAINT KSSISAN_SYUNYUKHCODE;\n"
                              "DROP TABLE KS_SISAN;\n"
                              "COMMIT;\n"
                              "ALTER TABLE KANSA_ITEM DROP CONSTRAINT KANSA_ITEM_SIWAKE;\n"
                              "ALTER TABLE KANSA_ITEM DROP CONSTRAINT KANSA_ITEM_MOTO;\n"
                              "ALTER TABLE KANSA_ITEM DROP CONSTRAINT KANSA_ITEM_MOTBCODE;\n"
                              "ALTER TABLE KANSA_ITEM DROP CONSTRAINT KANSA_ITEM_MOTHCODE;\n"
                              "ALTER TABLE KANSA_ITEM DROP CONSTRAINT KANSA_ITEM_MOTKCODE;\n"
                              "ALTER TABLE KANSA_ITEM DROP CONSTRAINT KANSA_ITEM_TOZBCODE;\n"
                              "ALTER TABLE KANSA_ITEM DROP CONSTRAINT KANSA_ITEM_TOZHCODE;\n"
                              "ALTER TABLE KANSA_ITEM DROP CONSTRAINT KANSA_ITEM_TOZKCODE;\n"
                              "DROP TABLE KANSA_ITEM;\n"
                              "COMMIT;\n"));
}

// What the later updates do to objects of the base, in their order (0.1.4
// to 2.0.4). An ALTER here only shows that the object is there to alter;
// the updates bring the bodies.
const char* const kLaterUpdateStatements[] = {
    // 0.1.4: the per-facility cash-flow lines go, the layout is written anew.
    "DROP  TRIGGER \"CASHFMST_SISETU_BEFORE_INSERT\";",
    "DROP  TRIGGER \"CASHFMST_AFTER_INSERT\";",
    "ALTER TABLE   \"CASHFMST_SISETU\" DROP CONSTRAINT \"CASHFMST_SISETU_SCODE\";",
    "ALTER TABLE   \"CASHFMST_SISETU\" DROP CONSTRAINT \"CASHFMST_SISET_REC\";",
    "DROP  TABLE   \"CASHFMST_SISETU\";",
    "DELETE FROM \"CASHFMKU\";",
    "DELETE FROM \"CASHFMST\";",
    "SET GENERATOR CASHFMST_GEN TO 0;",
    "SET GENERATOR CASHFMKU_GEN TO 0;",
    "COMMIT;",
    "INSERT INTO \"CASHFMST\"(CM_REC,CM_KIND,CM_GROUP,CM_ORDER,CM_DEL,CM_MKU,CM_MARGIN,CM_NAME1,CM_HOSEI)"
    " VALUES(34,1,21, 4,0,0,1,'有形固定資産の売却による収入',0);",
    "INSERT INTO \"CASHFMKU\"(CF_REC,CM_REC,CF_CAL,CF_KCODE,CF_CTYPE) VALUES( 97,34,'+','1401',4);",
    "INSERT INTO \"CASHFMKU\"(CF_REC,CM_REC,CF_CAL,CF_KCODE,CF_CTYPE) VALUES( 97,34,'+','1402',4);",
    "INSERT INTO \"CASHFMKU\"(CF_REC,CM_REC,CF_CAL,CF_KCODE,CF_CTYPE) VALUES( 97,34,'+','1403',4);",
    "INSERT INTO \"CASHFMKU\"(CF_REC,CM_REC,CF_CAL,CF_KCODE,CF_CTYPE) VALUES( 97,34,'+','1404',4);",
    "COMMIT;",
    // 0.1.5: the dictionaries' account keys, the deletion and opening-balance
    // triggers, the settlement switch and the blue-return amounts.
    "ALTER TABLE \"SWKDIC\"    DROP  CONSTRAINT \"SWKDIC_KAR_KCODE\" ;",
    "ALTER TABLE \"SWKDIC\"    DROP  CONSTRAINT \"SWKDIC_KAS_KCODE\" ;",
    "ALTER TABLE \"TEKDIC\"    DROP  CONSTRAINT \"TEKDIC_KAR_KCODE\" ;",
    "ALTER TABLE \"TEKDIC\"    DROP  CONSTRAINT \"TEKDIC_KAS_KCODE\" ;",
    "ALTER TABLE \"TORDIC\"    DROP  CONSTRAINT \"TORDIC_KAR_KCODE\" ;",
    "ALTER TABLE \"TORDIC\"    DROP  CONSTRAINT \"TORDIC_KAS_KCODE\" ;",
    "ALTER TRIGGER KAMOKUSZ_AFTER_UPDATE AS BEGIN END;",
    "ALTER TRIGGER HOJOMST_BEFORE_DELETE AS BEGIN END;",
    "COMMIT ;",
    "ALTER TABLE KESSAN ADD CHUKI_TITLEPRINT INTEGER DEFAULT 0;",
    "UPDATE KESSAN SET CHUKI_TITLEPRINT=0 WHERE REC=1;",
    "COMMIT;",
    "ALTER TABLE \"EXTERKS\" ADD AO_KISHUZAN   CURRENCY;",
    "ALTER TABLE \"EXTERKS\" ADD AO_KIMATUZAN  CURRENCY;",
    "UPDATE EXTERKS SET AO_KISHUZAN=0 ,AO_KIMATUZAN=0 ;",
    "COMMIT;",
    // 0.2.2: the chart settings, the new account group, the sixteen
    // procedures on the account view, then the view.
    "DROP TABLE \"CHARTINF\";",
    "UPDATE \"CASHFMST\" SET CM_ORDER=1,CM_DEL=1,CM_MKU=1,CM_MARGIN=0 WHERE CM_REC=85;",
    "ALTER TABLE \"KAMOKUMST\" ADD GROUPM0 AC_CODE;",
    "UPDATE KAMOKUMST SET GROUPM0=GROUPM1;",
    "COMMIT;",
    "DROP PROCEDURE SP_BUMONKAISIZAN_COUNT;",
    "DROP PROCEDURE SP_BUMONKAISIZAN_LIST;",
    "DROP PROCEDURE SP_KAISIZAN_COUNT;",
    "DROP PROCEDURE SP_KAISIZAN_LIST;",
    "DROP PROCEDURE SP_KANENDOZAN_YOMIKOMI;",
    "DROP PROCEDURE SP_KANENDO_BUMON_GROUPZANDAKA;",
    "DROP PROCEDURE SP_KANENDO_BUMON_ZANDAKA;",
    "DROP PROCEDURE SP_KANENDO_ZANDAKA;",
    "DROP PROCEDURE SP_MB_SELECT_KANENDOZAN;",
    "DROP PROCEDURE SP_MB_SELECT_YOSAN;",
    "DROP PROCEDURE SP_MB_SELECT_YOSOKU;",
    "DROP PROCEDURE SP_MB_UPDATE_JISSEKIYOSAN;",
    "DROP PROCEDURE SP_SISANHYO_BUMON;",
    "DROP PROCEDURE SP_SISANHYO_BUMON_GROUP;",
    "DROP PROCEDURE SP_YOSAN_READ;",
    "DROP PROCEDURE SP_ZENKURI;",
    "DROP VIEW \"KAMOKU_VIEW\";",
    "COMMIT;",
    // 0.3.1, 0.3.3, 0.3.4
    "ALTER TRIGGER KAMOKU_PZ_AFTER_UPDATE AS BEGIN END;",
    "ALTER TABLE KAMOKUMST ADD Navigore_BadRate Currency ,ADD Navigore_BadKind Integer DEFAULT 0 ,"
    "ADD Navigore_GoodRate Currency ,ADD Navigore_GoodKind Integer DEFAULT 0;",
    "COMMIT;",
    "UPDATE KAMOKUMST SET KKANA='genki'  ,Navigore_BadRate=0.95 ,Navigore_BadKind=0 ,Navigore_GoodRate=1.05 "
    ",Navigore_GoodKind=1   WHERE KCODE ='1101';",
    "ALTER PROCEDURE SYSKMKCODEINF AS BEGIN END;",
    "UPDATE EXTERA4 SET KGROUP='1130',SUBREC=1 WHERE (REC=7);",
    "UPDATE EXTERA3 SET KGROUP='1130',SUBREC=6 WHERE (REC=12);",
    "COMMIT;",
    // 1.0.1, 1.0.2, 1.0.3
    "ALTER PROCEDURE SP_KANENDO_GROUPZANDAKA AS BEGIN END;",
    "DELETE FROM OPINF;",
    "UPDATE KAMOKUMST SET HOJOSW=HOJOSW WHERE HOJOSW<>'○';",
    "ALTER PROCEDURE SP_SIWAKE_REPAIR AS BEGIN END;",
    "UPDATE KAMOKU_SZ SET KAKOZAN=0 WHERE SCODE=' ';",
    "ALTER PROCEDURE SP_ZEIGAKU_ADD AS BEGIN END;",
    "ALTER PROCEDURE SP_SISANHYO_BUMON_A4 AS BEGIN END;",
    "ALTER PROCEDURE SP_SISANHYO_BUMON_A3 AS BEGIN END;",
    "ALTER PROCEDURE SP_MONITOR_LISTUP AS BEGIN END;",
    "ALTER PROCEDURE SP_MONITOR_LISTDOWN AS BEGIN END;",
    "COMMIT;",
    // 1.0.5
    "DROP TABLE \"ACCTOTALNAME\";",
    "COMMIT;",
    // 2.0.0
    "ALTER TABLE KAMOKU_MS ADD RYOSAN Currency;",
    "DROP TRIGGER ACCDEF1_BEFORE_UPDATE;",
    "DROP TRIGGER SIWAKE_AFTER_DELETE;",
    "ALTER PROCEDURE SP_SIWAKE_DEL AS BEGIN END;",
    "ALTER TABLE TEKDIC DROP CONSTRAINT TEKDIC_KAS_BCODE;",
    "ALTER TABLE TORDIC DROP CONSTRAINT TORDIC_KAS_BCODE;",
    "ALTER TABLE TEKDIC ADD CONSTRAINT TEKDIC_KAS_BCODE FOREIGN KEY (KAS_BCODE) REFERENCES BUMONMST (BCODE)"
    " ON UPDATE CASCADE ON DELETE SET NULL;",
    "ALTER PROCEDURE SP_SISANHYO_A4 AS BEGIN END;",
    "ALTER PROCEDURE SP_SISANHYO_A3 AS BEGIN END;",
    "ALTER PROCEDURE SP_SISANHYO_KESSAN AS BEGIN END;",
    "ALTER PROCEDURE SP_UPDATE_YOSANSUB AS BEGIN END;",
    "ALTER PROCEDURE SP_UPDATE_YOSAN AS BEGIN END;",
    "ALTER PROCEDURE SP_SETHOJOKAISIZAN AS BEGIN END;",
    "ALTER PROCEDURE SP_KURIKOSIBUMONZANDAKA AS BEGIN END;",
    "ALTER PROCEDURE SP_KURIKOSIZANDAKA AS BEGIN END;",
    "COMMIT;",
    // 2.0.4
    "ALTER PROCEDURE SP_SIWAKE_UPD AS BEGIN END;",
    "EXECUTE PROCEDURE SP_KS_INSSETSWK_CALL_SISETU(' ');",
    "COMMIT;",
};

TEST_F(SchemaCompanyTest, LaterUpdatesCanDropAndAlterWhatTheyReplace)
{
    // One missing object, or one dependency the base adds on an object a
    // later update drops (the account view above all), stops the script.
    const std::string path = CopyOfBase("later.fdb");
    // Joins the statements into one script, one statement per line.
    std::string script;
    for (const char* statement : kLaterUpdateStatements)
        script += std::string(statement) + "\n";
    // Because the statements run in order, a drop whose object another base object still depends
    // on fails here.
    EXPECT_NO_THROW(RunScript(path, "later.sql", script));
    // The script's DELETE empties CASHFMKU before the four inserts of record 97. The count below
    // can only be met if the base lets several rows share a record number.
    Session session(path);
    // The layout's row number stands on four rows.
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM CASHFMKU WHERE CF_REC = 97"), 4);
}

// ---------------------------------------------------------------------------
// The base objects at work

using Values = std::vector<std::pair<std::string, std::string>>;

// A call of a journal procedure that takes an entry's fields in the journal
// writer's order, after the leading parameters: the given values (SQL
// literals) by name, 0 or '' for the rest.
std::string EntryCall(const std::string& head, std::initializer_list<const char*> leading, const Values& values)
{
    // The entry fields in the order the journal procedures declare them after their leading
    // parameters. Values are passed by position, so this order must match the procedures.
    static const char* const fields[] = {
        "HIZUKE",  "MNUM",    "KESSAN",    "SDAYNUM",  "MDAYNUM",  "DNUM",     "SNUM",      "SCODE",   "L_KGROUP",
        "L_KCODE", "L_HCODE", "L_BCODE",   "L_KNAME",  "L_HNAME",  "L_BNAME",  "L_TAXCODE", "L_TAXUH", "L_TAXDC",
        "L_NUK",   "L_ZEI",   "L_RIT",     "L_SIKIN",  "R_KGROUP", "R_KCODE",  "R_HCODE",   "R_BCODE", "R_KNAME",
        "R_HNAME", "R_BNAME", "R_TAXCODE", "R_TAXUH",  "R_TAXDC",  "R_NUK",    "R_ZEI",     "R_RIT",   "R_SIKIN",
        "KINGAKU", "ZEIGAKU", "ZEIRITUNO", "AUTCALCU", "TAXCALCU", "OLDRATE",  "TEKCODE",   "TEKTEXT", "TORCODE",
        "TORTEXT", "FUSEN1",  "FUSEN2",    "FUSEN3",   "FUSEN4",   "FUSEN5",   "CTIME",     "COMMENT", "AO_COMMENT",
        "LINKKEY", "LINKKUB", "LINKREC",   "LOCALFLG", "RESERVE1", "RESERVE2", "OPCODE"};
    // Text parameters, each bounded by commas, so a lookup of ",NAME," matches whole names only:
    // ",KNAME," is not found even though L_KNAME is listed.
    static const std::string texts =
        ",SCODE,L_KGROUP,L_KNAME,L_HNAME,L_BNAME,R_KGROUP,R_KNAME,R_HNAME,R_BNAME,"
        "TEKTEXT,TORTEXT,COMMENT,AO_COMMENT,LINKKEY,";
    // Leading parameters, such as REC for an edit, come before the entry fields.
    std::vector<const char*> params(leading);
    params.insert(params.end(), std::begin(fields), std::end(fields));
    std::string call = head + "(";
    for (const char* param : params) {
        std::string value;
        // The last pair with a given name wins, so values that With appends override earlier ones.
        for (const auto& [name, given] : values)
            if (name == param)
                value = given;
        // A parameter with no value, or with an empty string, gets a default: the fixed test date
        // for HIZUKE, NULL for CTIME, a blank code for SCODE and the HCODE and BCODE parameters,
        // '' for the other text parameters and 0 for the rest. SCODE is also in the text list, but
        // its branch comes first, so it gets ' '.
        if (value.empty()) {
            const std::string name = param;
            if (name == "HIZUKE")
                value = "DATE '2025-04-10'";
            else if (name == "CTIME")
                value = "NULL";
            else if (name.ends_with("HCODE") || name.ends_with("BCODE") || name == "SCODE")
                value = "' '";
            else
                value = texts.find("," + name + ",") != std::string::npos ? "''" : "0";
        }
        // No separator follows the opening parenthesis, and ", " comes before every later value.
        call += (call.back() == '(' ? "" : ", ") + value;
    }
    return call + ")";
}

// Builds a selectable call of SP_SIWAKE_INS. Its single row holds the four values the procedure
// returns, and callers run it with Rows.
std::string InsertEntry(const Values& values)
{
    return EntryCall("SELECT NEWREC, NEWSWKREC, NEWSDAYNUM, NEWSITREC FROM SP_SIWAKE_INS", {}, values);
}

// An edit of the entry whose debit row is REC (values as for InsertEntry).
std::string EditEntry(const Values& values)
{
    // REC, SWKREC, SWKNO and DELFLG come before the entry fields. Any of them not given is 0, so
    // DELFLG is 0 in every call here.
    return EntryCall("SELECT NEWREC, NEWSWKREC, NEWSWKNO, UPREC FROM SP_SIWAKE_UPD",
                     {"REC", "SWKREC", "SWKNO", "DELFLG"}, values);
}

// Journal rows whose totals differ from the sums of the live rows: period
// rows, tax totals and the facilities' entry counts.
int TotalsOffTheLiveRows(Session& session)
{
    // sum returns a subquery that is still open after its side filter. period or tax then appends
    // the conditions that tie it to the outer row and closes the parenthesis. Side 1 is compared
    // with the KAR totals, side 2 with the KAS totals.
    auto sum = [](const std::string& column, const std::string& side) {
        return "(SELECT COALESCE(SUM(S." + column + "), 0) FROM SIWAKE S WHERE S.DELFLG = 0 AND S.TAISHAKU = " + side;
    };
    const std::string period =
        " AND S.SCODE = M.SCODE AND S.KCODE = M.KCODE AND S.HCODE = M.HCODE"
        " AND S.BCODE = M.BCODE AND S.MNUM = M.MNUM)";
    // The department of a tax total is the row's BCODE only when ACCDEF1.BUMON is 2, and blank
    // otherwise, so the check follows the department mode the test has set.
    const std::string tax =
        " AND S.SCODE = T.SCODE AND S.TAXUH = T.KKUBUN AND S.MNUM = T.MNUM"
        " AND IIF((SELECT BUMON FROM ACCDEF1 WHERE REC = 1) = 2, S.BCODE, ' ') = T.BCODE)";
    // The three counts add up: 0 means every period row, tax row and facility entry count agrees
    // with the live rows (DELFLG 0), and each row that disagrees adds 1.
    return session.Count("SELECT COUNT(*) FROM KAMOKU_MS M WHERE M.KAR_NUK <> " + sum("NUK", "1") + period +
                         " OR M.KAR_TAX <> " + sum("ZEI", "1") + period + " OR M.KAS_NUK <> " + sum("NUK", "2") +
                         period + " OR M.KAS_TAX <> " + sum("ZEI", "2") + period) +
           session.Count("SELECT COUNT(*) FROM KAMOKU_TAX T WHERE T.KAR <> " + sum("ZEI", "1") + tax + " OR T.KAS <> " +
                         sum("ZEI", "2") + tax) +
           session.Count(
               "SELECT COUNT(*) FROM SISETUMST F WHERE F.SIWAKECOUNT <> (SELECT COUNT(*) FROM SIWAKE S"
               " WHERE S.DELFLG = 0 AND S.TAISHAKU = 1 AND S.SCODE = F.SCODE)");
}

using Table = std::vector<std::vector<std::string>>;

TEST_F(SchemaCompanyTest, JournalEntriesPostIntoTheTotalsAndVoidingTakesThemOut)
{
    const std::string path = CopyOfBase("journal.fdb");
    {
        // Cash sale of 1,000 plus tax 100: the credit side carries the tax.
        Session session(path);
        // The first entry writes rows 1 and 2 and answers 1|1|1|1. Each entry takes two rows, so
        // the second one starts at row 3 and answers 3|2|2|2.
        EXPECT_EQ(session.Rows(InsertEntry({{"MNUM", "1"},
                                            {"L_KCODE", "'1101'"},
                                            {"L_NUK", "1100"},
                                            {"R_KCODE", "'4101'"},
                                            {"R_TAXUH", "1"},
                                            {"R_NUK", "1000"},
                                            {"R_ZEI", "100"},
                                            {"KINGAKU", "1100"}})),
                  (Table{{"1", "1", "1", "1"}}));
        // A second entry of the same day takes the next day number.
        EXPECT_EQ(session.Rows(InsertEntry({{"MNUM", "2"},
                                            {"L_KCODE", "'6108'"},
                                            {"L_TAXUH", "2"},
                                            {"L_NUK", "500"},
                                            {"L_ZEI", "50"},
                                            {"R_KCODE", "'1101'"},
                                            {"R_NUK", "550"}})),
                  (Table{{"3", "2", "2", "2"}}));
    }
    // Only the period rows with a nonzero total, in account and period order.
    const auto totals = [](Session& session) {
        return session.Rows(
            "SELECT KCODE, MNUM, KAR_NUK, KAR_TAX, KAS_NUK, KAS_TAX FROM KAMOKU_MS"
            " WHERE KAR_NUK <> 0 OR KAR_TAX <> 0 OR KAS_NUK <> 0 OR KAS_TAX <> 0 ORDER BY KCODE, MNUM");
    };
    // Entry 1 posts 1100 to the debit of 1101 and 1000 plus 100 tax to the credit of 4101 in
    // period 1. Entry 2 posts 500 plus 50 tax to the debit of 6108 and 550 to the credit of 1101
    // in period 2.
    const Table posted = {{"1101", "1", "1100", "0", "0", "0"},
                          {"1101", "2", "0", "0", "550", "0"},
                          {"4101", "1", "0", "0", "1000", "100"},
                          {"6108", "2", "500", "50", "0", "0"}};
    {
        Session session(path);
        EXPECT_EQ(totals(session), posted);
        EXPECT_EQ(session.Value("SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE = ' '"), "2");
        // The tax rows follow the TAXUH of each side: 100 on the credit under 1, and 50 on the
        // debit under 2.
        EXPECT_EQ(session.Rows("SELECT KKUBUN, MNUM, KAR, KAS FROM KAMOKU_TAX WHERE KAR <> 0 OR KAS <> 0"
                               " ORDER BY KKUBUN"),
                  (Table{{"1", "1", "0", "100"}, {"2", "2", "50", "0"}}));
        // The rows keep internal codes; the view adds the user codes of both sides.
        EXPECT_EQ(session.Rows("SELECT REC, TAISHAKU, KCODE, USERCODE, R_USERCODE, SWKNO FROM SIWAKE_VIEW"
                               " WHERE SWKREC = 1 ORDER BY REC"),
                  (Table{{"1", "1", "1101", "1101", "4101", "1"}, {"2", "2", "4101", "4101", "1101", "1"}}));
        // Voiding (DELFLG 1) takes entry 1's rows out of the totals and leaves only entry 2's
        // rows.
        session.Exec("UPDATE SIWAKE SET DELFLG = 1 WHERE SWKREC = 1");
    }
    {
        Session session(path);
        EXPECT_EQ(totals(session), (Table{posted[1], posted[3]}));
        EXPECT_EQ(session.Value("SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE = ' '"), "1");
        session.Exec("UPDATE SIWAKE SET DELFLG = 0 WHERE SWKREC = 1");  // restored
        session.Exec("UPDATE SIWAKE SET DELFLG = 2 WHERE SWKREC = 2");  // replaced: out for good
    }
    Session session(path);
    session.Exec("UPDATE SIWAKE SET DELFLG = 0 WHERE SWKREC = 2");  // 2 to 0 does not post again
    // Entry 1 is back and entry 2 stays out, so the facility counts one entry.
    EXPECT_EQ(totals(session), (Table{posted[0], posted[2]}));
    EXPECT_EQ(session.Value("SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE = ' '"), "1");
}

// The cash sale of the first journal test, reused as the base of later entries and edits.
const Values kSale = {{"MNUM", "1"},    {"L_KCODE", "'1101'"}, {"L_NUK", "1100"}, {"R_KCODE", "'4101'"},
                      {"R_TAXUH", "1"}, {"R_NUK", "1000"},     {"R_ZEI", "100"},  {"KINGAKU", "1100"}};

// Takes values by copy and appends more. Since EntryCall lets the last pair of a name win, the
// appended pairs override.
Values With(Values values, const Values& more)
{
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

TEST_F(SchemaCompanyTest, DeletingJournalRowsTakesOnlyLiveOnesOutOfTheTotals)
{
    const std::string path = CopyOfBase("delete.fdb");
    // Both passes use one file. BUMON 0 and 2 switch the department mode, which
    // TotalsOffTheLiveRows also follows.
    for (const char* bumon : {"0", "2"}) {
        SCOPED_TRACE(std::string("BUMON ") + bumon);
        Session session(path);
        session.Exec(std::string("UPDATE ACCDEF1 SET BUMON = ") + bumon + " WHERE REC = 1");
        // Clears the first pass's entries, so the second pass starts with no journal rows.
        session.Exec("DELETE FROM SIWAKE");
        session.Rows(InsertEntry(kSale));
        session.Rows(InsertEntry({{"MNUM", "2"},
                                  {"L_KCODE", "'6108'"},
                                  {"L_TAXUH", "2"},
                                  {"L_NUK", "500"},
                                  {"L_ZEI", "50"},
                                  {"R_KCODE", "'1101'"},
                                  {"R_NUK", "550"}}));
        // The third entry's number, read from the second column of InsertEntry's answer. The entry
        // just before it, voided - 1, is the live expense, so the delete below removes one live
        // entry and one voided entry and leaves the first sale.
        const int voided = std::stoi(session.Rows(InsertEntry(kSale)).at(0).at(1));
        session.Exec("UPDATE SIWAKE SET DELFLG = 1 WHERE SWKREC = " + std::to_string(voided));
        // A live entry and a voided one go; only the live one leaves the totals.
        session.Exec("DELETE FROM SIWAKE WHERE SWKREC >= " + std::to_string(voided - 1));
        // After the delete, the first sale still holds its 100 tax on 4101, the expense's 500 has
        // left 6108, and one entry remains counted.
        EXPECT_EQ(TotalsOffTheLiveRows(session), 0);
        EXPECT_EQ(session.Value("SELECT SUM(KAS_TAX) FROM KAMOKU_MS WHERE KCODE = '4101'"), "100");
        EXPECT_EQ(session.Value("SELECT SUM(KAR_NUK) FROM KAMOKU_MS WHERE KCODE = '6108'"), "0");
        EXPECT_EQ(session.Value("SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE = ' '"), "1");
    }
}

TEST_F(SchemaCompanyTest, JournalEditsKeepTheirHistory)
{
    const std::string path = CopyOfBase("edit.fdb");
    Session session(path);
    session.Rows(InsertEntry(kSale));
    // The debit row, entry number and history number of the first entry, which the edits use to
    // address it.
    const Values first = {{"REC", "1"}, {"SWKREC", "1"}, {"SWKNO", "1"}};
    struct Step {
        const char* what;
        Values values;
        Table result;  // NEWREC, NEWSWKREC, NEWSWKNO, UPREC
    };
    // A comment edit keeps row 1. An amount change writes entry 2 from row 3 under history 1.
    // Editing row 1 again returns the live row 3 with entry 0 and UPREC -2. A date change on row 3
    // writes entry 3 from row 5 and moves the history to number 3.
    const Step steps[] = {
        // A comment only: the entry stays where it is.
        {"comment", With(With(kSale, first), {{"COMMENT", "'checked'"}}), {{"1", "1", "1", "0"}}},
        // Another amount: a new version under the same history number.
        {"amount",
         With(first, {{"MNUM", "1"},
                      {"L_KCODE", "'1101'"},
                      {"L_NUK", "2200"},
                      {"R_KCODE", "'4101'"},
                      {"R_TAXUH", "1"},
                      {"R_NUK", "2000"},
                      {"R_ZEI", "200"},
                      {"KINGAKU", "2200"}}),
         {{"3", "2", "1", "0"}}},
        // The old version again: replaced meanwhile, here is the live one.
        {"replaced", With(kSale, first), {{"3", "0", "1", "-2"}}},
        // Another date: the whole history moves to the new number.
        {"date",
         With(With(kSale, {{"REC", "3"}, {"SWKREC", "2"}, {"SWKNO", "1"}}), {{"HIZUKE", "DATE '2025-04-20'"}}),
         {{"5", "3", "3", "0"}}},
    };
    for (const Step& step : steps)
        EXPECT_EQ(session.Rows(EditEntry(step.values)), step.result) << step.what;
    // History 3 now holds entries 1 and 2 as replaced (DELFLG 2) and entry 3 as live, with two
    // rows each. Entry 1 keeps its comment.
    EXPECT_EQ(session.Rows("SELECT SWKREC, DELFLG, COUNT(*), MIN(COMMENT) FROM SIWAKE WHERE SWKNO = 3"
                           " GROUP BY SWKREC, DELFLG ORDER BY SWKREC"),
              (Table{{"1", "2", "2", "checked"}, {"2", "2", "2", ""}, {"3", "0", "2", ""}}));
    // Only the live version posts, so 1101 carries 1100 rather than the 2200 of the replaced
    // amount.
    EXPECT_EQ(session.Value("SELECT SUM(KAR_NUK) FROM KAMOKU_MS WHERE KCODE = '1101'"), "1100");
    // Deleted by someone else: nothing is written.
    EXPECT_EQ(session.Value("SELECT RESULT FROM SP_SIWAKE_DEL(3, 7)"), "0");
    // Editing the deleted entry answers -1 for the row and for UPREC, 0 for the entry, and the
    // history number it was given.
    EXPECT_EQ(session.Rows(EditEntry(With(kSale, {{"REC", "5"}, {"SWKREC", "3"}, {"SWKNO", "3"}}))),
              (Table{{"-1", "0", "3", "-1"}}));
    // A row that never existed gets the same answer, and history 9 is echoed back.
    EXPECT_EQ(session.Rows(EditEntry(With(kSale, {{"REC", "99"}, {"SWKNO", "9"}}))), (Table{{"-1", "0", "9", "-1"}}));
    EXPECT_EQ(TotalsOffTheLiveRows(session), 0);
    // With the only live entry deleted, no debit or credit totals remain.
    EXPECT_EQ(session.Value("SELECT SUM(KAR_NUK) + SUM(KAS_NUK) FROM KAMOKU_MS"), "0");
}

// A facility "01" keeping departments: the common department "00" holds
// cash of 1,000 and an expense, "01" a sale into a bank sub-account; "01"
// takes 40 percent of the common department in the first two periods and
// "00" keeps 60.
void BuildDepartmentBooks(Session& session)
{
    // BUMON = 2 switches the books to departments. The HAIBUN columns give each department's share
    // of the common department per period, G1 groups both departments, and S1 groups the facility.
    for (const char* sql :
         {"INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('01', '営業')", "UPDATE ACCDEF1 SET BUMON = 2 WHERE REC = 1",
          "INSERT INTO SISETUMST (SCODE, SNAME, BUMEX) VALUES ('01', '本店', 1)",
          "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) SELECT '01', KCODE, ' ', '00' FROM KAMOKUMST",
          "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) SELECT '01', KCODE, ' ', '01' FROM KAMOKUMST",
          "EXECUTE PROCEDURE SP_KAMOKU_TAX_INSERT('01', '00')", "EXECUTE PROCEDURE SP_KAMOKU_TAX_INSERT('01', '01')",
          "INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1103', '001', 'Ａ銀行')",
          "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KAISIZAN) VALUES ('01', '1103', '001', '01', 300)",
          "UPDATE KAMOKU_SZ SET HAIBUN01 = 40, HAIBUN02 = 40 WHERE SCODE = '01' AND BCODE = '01'",
          "UPDATE KAMOKU_SZ SET HAIBUN01 = 60, HAIBUN02 = 60 WHERE SCODE = '01' AND BCODE = '00'",
          "UPDATE KAMOKU_SZ SET KAISIZAN = 1000 WHERE SCODE = '01' AND KCODE = '1101' AND HCODE = ' '"
          " AND BCODE = '00'",
          "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '00')",
          "INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '01')",
          "INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('S1', '01')"})
        session.Exec(sql);
    // The sale: 1100 into sub-account 001 of 1103 in department 01, against 1000 plus 100 tax on
    // 4101.
    session.Rows(InsertEntry({{"SCODE", "'01'"},
                              {"MNUM", "1"},
                              {"L_KCODE", "'1103'"},
                              {"L_HCODE", "'001'"},
                              {"L_BCODE", "'01'"},
                              {"L_NUK", "1100"},
                              {"R_KCODE", "'4101'"},
                              {"R_BCODE", "'01'"},
                              {"R_TAXUH", "1"},
                              {"R_NUK", "1000"},
                              {"R_ZEI", "100"}}));
    // The expense: 500 plus 50 tax on 6108 in department 00, paid with 550 from 1101.
    session.Rows(InsertEntry({{"SCODE", "'01'"},
                              {"MNUM", "1"},
                              {"L_KCODE", "'6108'"},
                              {"L_BCODE", "'00'"},
                              {"L_TAXUH", "2"},
                              {"L_NUK", "500"},
                              {"L_ZEI", "50"},
                              {"R_KCODE", "'1101'"},
                              {"R_BCODE", "'00'"},
                              {"R_NUK", "550"}}));
}

TEST_F(SchemaCompanyTest, DeliveredProceduresAnswerForFacilitiesAndDepartments)
{
    const std::string path = CopyOfBase("procedures.fdb");
    {
        Session session(path);
        BuildDepartmentBooks(session);
    }
    Session session(path);
    struct Case {
        std::string query;
        std::vector<std::string> lines;
    };
    // One zero per period, sixteen in all, for each of the two sides that SP_ZEIGAKU_ADD takes.
    const std::string zeros = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    // For department 01 at 40 percent: 1101 opens at 1000 × 0.4 = 400 and its 550 credit gives
    // 220, 6108's 500 gives 200, and the 50 tax on 1304 gives 20, while 01's own sale counts in
    // full. Department 00 keeps 60 percent, so 550 with tax included gives 330.
    const Case reads[] = {
        // Layout trial balances: without tax the tax totals go to the suspense accounts.
        {"SELECT USERCODE, KAR01, KAS01 FROM SP_SISANHYO_A4(1, '', '') WHERE KAR01 <> 0 OR KAS01 <> 0",
         {"1101|0|550", "1103|1100|0", "1304|50|0", "2109|0|100", "4101|0|1000", "6108|500|0"}},
        {"SELECT USERCODE, KAR01 FROM SP_SISANHYO_A3(0, '', 'S1') WHERE USERCODE = '6108'", {"6108|550"}},
        {"SELECT KAS01, ZANM00 FROM SP_SISANHYO_KESSAN(0) WHERE USERCODE = '1101'", {"550|1000"}},
        // Department "01" takes 40 percent of the common department.
        {"SELECT USERCODE, KAISIZAN, KAR01, KAS01 FROM SP_SISANHYO_BUMON_A4(1, 1, '01', '01')"
         " WHERE KAISIZAN <> 0 OR KAR01 <> 0 OR KAS01 <> 0",
         {"1101|400|0|220", "1103|300|1100|0", "1304|0|20|0", "2109|0|0|100", "4101|0|0|1000", "6108|0|200|0"}},
        {"SELECT USERCODE, KAISIZAN, KAR01 FROM SP_SISANHYO_BUMON_A3(0, 1, '01', '00') WHERE USERCODE = '6108'",
         {"6108|0|330"}},
        {"SELECT USERCODE, HOJCNT, HCODE, HNAME, KAISIZAN, KAR01 FROM SP_SISANHYO_BUMON(0, 1, '01', '01')"
         " WHERE USERCODE IN ('1101', '1103')",
         {"1101|0|||400|0", "1103|1|||300|1100", "1103|0|001|Ａ銀行|300|1100"}},
        {"SELECT USERCODE, KAR01, KAS01 FROM SP_SISANHYO_BUMON_GROUP(1, '01', 'G1') WHERE USERCODE IN ('1304', '2109')",
         {"1304|50|0", "2109|0|100"}},
        {"SELECT RKAR01, RKAS01 FROM SP_ZEIGAKU_ADD('01', '01', 1, " + zeros + ", " + zeros +
             ", 0.5,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1)",
         {"0|50"}},
        // Earlier balances: the opening balance of "00" is its closing balance of last year.
        {"SELECT ZANM00, ZANM01 FROM SP_KANENDO_ZANDAKA('') WHERE KCODE = '1101'", {"1000|0"}},
        {"SELECT ZANM00 FROM SP_KANENDO_BUMON_ZANDAKA('01', '01', 1) WHERE KCODE = '1101'", {"1000"}},
        {"SELECT ZANM00 FROM SP_KANENDO_BUMON_GROUPZANDAKA('01', 'G1') WHERE KCODE = '1101'", {"1000"}},
        {"SELECT ZANM00 FROM SP_KANENDO_GROUPZANDAKA('S1') WHERE KCODE = '1101'", {"1000"}},
        {"SELECT ZANM00 FROM SP_KANENDOZAN_YOMIKOMI('01', '00') WHERE KCODE = '1101'", {"1000"}},
        {"SELECT Z_ZAN16, T_ZAN1 FROM SP_MB_SELECT_KANENDOZAN('01', '', 0) WHERE KCODE = '1101'", {"1000|0"}},
        {"SELECT KAKOZAN FROM KAMOKU_SZ WHERE SCODE = '01' AND KCODE = '1101' AND BCODE = '00'", {"1000"}},
        {"SELECT RECCOUNT FROM SP_BUMONKAISIZAN_COUNT('01')",
         {std::to_string(session.Count("SELECT COUNT(*) FROM KAMOKUMST"))}},
        {"SELECT HCNT, BUMGOUKEI FROM SP_BUMONKAISIZAN_LIST('01') WHERE KCODE = '1103' AND BCODE = '01'",
         {"2|0", "0|300"}},
        {"SELECT RECCOUNT FROM SP_KAISIZAN_COUNT('01', '')", {"1"}},
        {"SELECT KCODE, HCODE, KAISIZAN, BUMONZAN FROM SP_KAISIZAN_LIST('01', '')", {"1103|001|300|300"}},
        {"SELECT KCODE, HCODE, BCODE, KAR01, KAS01 FROM SP_KURIKOSIZANDAKA(1, '01') WHERE KAR01 <> 0 OR KAS01 <> 0",
         {"1101| |00|0|550", "1103|001|01|1100|0", "1304| |00|50|0", "2109| |01|0|100", "4101| |01|0|1000",
          "6108| |00|500|0"}},
        {"SELECT KCODE, BCODE, KAR01 FROM SP_KURIKOSIBUMONZANDAKA(0, '01') WHERE KCODE = '6108' AND KAR01 <> 0",
         {"6108|00|550"}},
        // The journal monitor starts at the newest entry of the facility.
        {"SELECT RECORDCNT, SWKREC FROM SP_MONITOR_LISTUP('01', 0, 0, -1, 0, 0, 0, 1)", {"1|2"}},
        {"SELECT RECORDCNT, SWKREC FROM SP_MONITOR_LISTDOWN('01', 1, 1, 0, 0, 0, 0, 0)", {"1|1", "2|2"}},
    };
    // Each query's rows are compared as '|'-joined lines, in the query's order.
    for (const Case& c : reads)
        EXPECT_EQ(session.Lines(c.query), c.lines) << c.query;

    // Budgets: twelve months of 100, then months 4 to 6 from last year's
    // (empty) movements.
    session.Exec(
        "EXECUTE PROCEDURE SP_UPDATE_YOSAN(1, '01', '6108', ' ', '00',"
        " 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100)");
    // The budget reads as running totals: 100 in month 1, 400 by month 4 and 1200 by month 12.
    // Period 16 of KAMOKU_MS holds the year's 1200.
    EXPECT_EQ(session.Line("SELECT YOSAN01, YOSAN04, YOSAN12 FROM SP_YOSAN_READ('01', '00') WHERE KCODE = '6108'"),
              "100|400|1200");
    EXPECT_EQ(session.Line("SELECT BYOSAN FROM KAMOKU_MS WHERE SCODE = '01' AND KCODE = '6108' AND BCODE = '00'"
                           " AND MNUM = 16"),
              "1200");
    // Months 4 to 6 take last year's movements, which are 0. The running total therefore stays at
    // 300 through month 6, reaches 400 in month 7 and 900 in month 12.
    session.Exec("EXECUTE PROCEDURE SP_MB_UPDATE_JISSEKIYOSAN('01', '6108', '00', 2, 4, 6)");
    EXPECT_EQ(session.Line("SELECT T_YOSAN3, T_YOSAN4, T_YOSAN6, T_YOSAN7, T_YOSAN12"
                           " FROM SP_MB_SELECT_YOSAN('01', '00') WHERE KCODE = '6108'"),
              "300|300|300|400|900");
    // There is one forecast row per account of groups 4000 to 9899, and nothing is forecast yet.
    const int profitAndLoss = session.Count("SELECT COUNT(*) FROM KAMOKUMST WHERE GROUPM1 BETWEEN '4000' AND '9899'");
    EXPECT_EQ(session.Line("SELECT COUNT(*), SUM(T_YOSOKU12) FROM SP_MB_SELECT_YOSOKU('01', '01')"),
              std::to_string(profitAndLoss) + "|0");

    // Carry-forward: retained earnings per department, then every balance.
    EXPECT_EQ(session.Lines("SELECT BCODE, KAISIZAN FROM SP_ZENKURI('01', '')"),
              (std::vector<std::string>{" |0", "00|1000", "01|300"}));
    // The carry-forward answers with the number of balance rows of B accounts and of all other
    // accounts.
    EXPECT_EQ(session.Line("SELECT BCOUNT, PCOUNT FROM SP_SETHOJOKAISIZAN(0)"),
              std::to_string(session.Count("SELECT COUNT(*) FROM KAMOKU_SZ Z INNER JOIN KAMOKUMST K"
                                           " ON (K.KCODE = Z.KCODE) WHERE K.BPFLG = 'B'")) +
                  "|" +
                  std::to_string(session.Count("SELECT COUNT(*) FROM KAMOKU_SZ Z INNER JOIN KAMOKUMST K"
                                               " ON (K.KCODE = Z.KCODE) WHERE K.BPFLG <> 'B'")));
    // After the carry-forward, 1101 in 00 opens at 1000 − 550 = 450 and 1103 in 01 at 300 + 1100 =
    // 1400. The 3302 rows carry the per-department amounts that SP_ZENKURI returned, and each
    // balance has a period-0 row of the same amount.
    EXPECT_EQ(
        session.Lines("SELECT Z.KCODE, Z.BCODE, Z.KAISIZAN, P.NUKIZAN FROM KAMOKU_SZ Z"
                      " INNER JOIN KAMOKU_PZ P ON (P.SCODE = Z.SCODE AND P.KCODE = Z.KCODE AND P.HCODE = Z.HCODE"
                      " AND P.BCODE = Z.BCODE AND P.MNUM = 0)"
                      " WHERE Z.SCODE = '01' AND Z.KAISIZAN <> 0 ORDER BY Z.KCODE, Z.BCODE"),
        (std::vector<std::string>{"1101|00|450|450", "1103|01|1400|1400", "3302|00|1000|1000", "3302|01|300|300"}));

    // The repair puts spoiled totals right.
    session.Exec("UPDATE KAMOKU_MS SET KAR_NUK = 999 WHERE KCODE = '6108'");
    // The facility entry counts are spoiled too, so the repair has both kinds of totals to put
    // right.
    session.Exec("UPDATE SISETUMST SET SIWAKECOUNT = 0");
    EXPECT_EQ(session.Value("SELECT RPCNT FROM SP_SIWAKE_REPAIR"), "4");
    // After the repair, every total matches the live rows again.
    EXPECT_EQ(TotalsOffTheLiveRows(session), 0);
}

TEST_F(SchemaCompanyTest, MasterTriggersKeepHistoryAndStartMonth)
{
    const std::string path = CopyOfBase("masters.fdb");
    Session session(path);
    // A sub-account that two dictionary rows then use, once on the debit side and once on the
    // credit side.
    session.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME, BANK) VALUES ('1103', '001', 'Ａ銀行', '本店営業部')");
    session.Exec(
        "INSERT INTO TEKDIC (TEKCODE, TEXT, KAR_KCODE, KAR_HCODE, KAS_KCODE, KAS_HCODE)"
        " VALUES (0, '預入', '1103', '001', '1101', ' ')");
    session.Exec(
        "INSERT INTO SWKDIC (REC, TEXT, L_KCODE, L_HCODE, R_KCODE, R_HCODE)"
        " VALUES (0, '引出', '1101', ' ', '1103', '001')");
    // A dictionary row that does not use the sub-account and must survive the delete.
    session.Exec("INSERT INTO TEKDIC (TEKCODE, TEXT, KAR_KCODE, KAR_HCODE) VALUES (0, '現金', '1101', ' ')");
    // Deleting the sub-account logs it in HOJOLOG with its fields and removes every dictionary row
    // that names it, which leaves only the unrelated row.
    session.Exec("DELETE FROM HOJOMST WHERE KCODE = '1103' AND HCODE = '001'");
    EXPECT_EQ(session.Lines("SELECT LOGREC, KCODE, HCODE, HNAME, BANK FROM HOJOLOG"),
              (std::vector<std::string>{"1|1103|001|Ａ銀行|本店営業部"}));
    EXPECT_EQ(session.Lines("SELECT TEXT FROM TEKDIC UNION ALL SELECT TEXT FROM SWKDIC"),
              (std::vector<std::string>{"現金"}));
    // The start month follows the dates unless it is set with them.
    session.Exec("UPDATE ACCDEF1 SET KAISI = DATE '2025-07-15' WHERE REC = 1");
    // Setting KAISI alone recomputes KAISINO, here to 4.
    EXPECT_EQ(session.Value("SELECT KAISINO FROM ACCDEF1"), "4");
    session.Exec("UPDATE ACCDEF1 SET KAISI = DATE '2026-03-31', KAISINO = 11 WHERE REC = 1");
    // When both are set together, the given KAISINO of 11 stands.
    EXPECT_EQ(session.Value("SELECT KAISINO FROM ACCDEF1"), "11");
    // An opening balance is the closing balance of the period before the
    // start month (4 -> period 4).
    session.Exec("UPDATE ACCDEF1 SET KAISINO = 4 WHERE REC = 1");
    session.Exec("UPDATE KAMOKU_SZ SET KAISIZAN = 700 WHERE KCODE = '1101'");
    // The 700 shows in period 4 only, and KAKOZAN takes the same amount.
    EXPECT_EQ(session.Lines("SELECT MNUM, NUKIZAN FROM KAMOKU_PZ WHERE KCODE = '1101' AND NUKIZAN <> 0"),
              (std::vector<std::string>{"4|700"}));
    EXPECT_EQ(session.Value("SELECT KAKOZAN FROM KAMOKU_SZ WHERE KCODE = '1101'"), "700");
}

TEST_F(SchemaCompanyTest, TrialBalanceListsAccountsThenSubAccountsInEitherTaxMode)
{
    const std::string path = CopyOfBase("sisanhyo.fdb");
    {
        Session session(path);
        // Sub-account 001 of 1103 opens at 300, and the account's blank sub-account at 200.
        session.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1103', '001', 'Ａ銀行')");
        session.Exec(
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KAISIZAN) VALUES (' ', '1103', '001', ' ', 300)");
        session.Exec("UPDATE KAMOKU_SZ SET KAISIZAN = 200 WHERE KCODE = '1103' AND HCODE = ' '");
    }
    {
        Session session(path);
        session.Rows(InsertEntry({{"MNUM", "3"},
                                  {"L_KCODE", "'1103'"},
                                  {"L_HCODE", "'001'"},
                                  {"L_NUK", "1100"},
                                  {"R_KCODE", "'4101'"},
                                  {"R_TAXUH", "1"},
                                  {"R_NUK", "1000"},
                                  {"R_ZEI", "100"}}));
    }
    Session session(path);
    const std::string columns = "SELECT USERCODE, HOJCNT, HCODE, HNAME, KAISIZAN, KAR03, KAS03 FROM SP_SISANHYO(";
    // The account row sums its sub-account rows: 500 = 200 for the blank sub-account plus 300 for
    // 001. The period 3 debit of 1100 sits on 001. The deposit carries no tax, so both tax modes
    // give the same figures.
    const Table deposits = {{"1103", "1", "", "", "500", "1100", "0"},
                            {"1103", "0", " ", "普通預金", "200", "0", "0"},
                            {"1103", "0", "001", "Ａ銀行", "300", "1100", "0"}};
    struct Case {
        const char* tax;
        const char* code;
        Table expected;
    };
    // In mode 0 the sale's credit on 4101 includes tax (1100) and 2109 gets nothing. In mode 1,
    // 4101 shows 1000 and the 100 tax goes to 2109.
    const Case cases[] = {
        {"0", "1103", deposits},
        {"1", "1103", deposits},
        {"0", "4101", {{"4101", "0", "", "", "0", "0", "1100"}}},
        {"1", "4101", {{"4101", "0", "", "", "0", "0", "1000"}}},
        {"0", "2109", {{"2109", "0", "", "", "0", "0", "0"}}},
        {"1", "2109", {{"2109", "0", "", "", "0", "0", "100"}}},  // tax received
    };
    for (const Case& c : cases)
        EXPECT_EQ(session.Rows(columns + c.tax + ", '', '') WHERE USERCODE = " + Quote(c.code)), c.expected)
            << "tax " << c.tax << " account " << c.code;
    // One row per account in use, in group and code order, plus the sub-account rows.
    const auto all = session.Rows("SELECT GROUPM1, USERCODE, HCODE FROM SP_SISANHYO(0, '', '')");
    // The two extra rows are those of sub-accounts ' ' and 001 under 1103.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(session.Count("SELECT COUNT(*) FROM KAMOKUMST") + 2));
    // Rows come in GROUPM1 order and then in user-code order. Sub-account rows share their
    // account's keys, so the check compares only the first two columns.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return std::tie(a[0], a[1]) < std::tie(b[0], b[1]);
    }));
    // A facility that does not exist has nothing.
    EXPECT_EQ(session.Value("SELECT SUM(KAR03) FROM SP_SISANHYO(0, 'XX', '')"), "0");
}

TEST_F(SchemaCompanyTest, TrialBalanceAddsFacilitiesAndCountsASubAccountOnce)
{
    const std::string path = CopyOfBase("sisanhyo-facilities.fdb");
    {
        Session session(path);
        // Sub-account 001 gets balance rows in facility ' ' (300) and facility '01' (50).
        session.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1103', '001', 'Ａ銀行')");
        session.Exec(
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KAISIZAN) VALUES (' ', '1103', '001', ' ', 300)");
        session.Exec(
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE, KAISIZAN) VALUES ('01', '1103', '001', ' ', 50)");
        // The balance key brings its period rows, all empty; the second
        // facility moves in period 3 only.
        session.Exec(
            "UPDATE KAMOKU_MS SET KAR_NUK = 40, KAR_TAX = 4"
            " WHERE SCODE = '01' AND KCODE = '1103' AND HCODE = '001' AND BCODE = ' ' AND MNUM = 3");
    }
    Session session(path);
    struct Case {
        const char* call;
        Table expected;
    };
    // With both facilities, the opening is 300 + 50 = 350, and period 3 shows 40 + 4 = 44 with tax
    // and 40 without. Facility '01' alone opens at 50.
    const Case cases[] = {
        // Both facilities: the sub-account is counted once, its figures add.
        {"0, '', ''", {{"1103", "1", "", "350", "44", "0"}, {"1103", "0", "001", "350", "44", "0"}}},
        {"1, '', ''", {{"1103", "1", "", "350", "40", "0"}, {"1103", "0", "001", "350", "40", "0"}}},
        {"0, '01', ''", {{"1103", "1", "", "50", "44", "0"}, {"1103", "0", "001", "50", "44", "0"}}},
        // A facility without balance rows: the account alone, with nothing.
        {"0, 'XX', ''", {{"1103", "0", "", "0", "0", "0"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(session.Rows(std::string("SELECT USERCODE, HOJCNT, HCODE, KAISIZAN, KAR03, KAR05 FROM SP_SISANHYO(") +
                               c.call + ") WHERE USERCODE = '1103'"),
                  c.expected)
            << c.call;
}

TEST_F(SchemaCompanyTest, NewFacilityGetsItsRows)
{
    const std::string path = CopyOfBase("facility.fdb");
    {
        Session session(path);
        // The template goes in before the facility, so the facility's copy has a row to copy. Its
        // debit side names sub-account 999 of 1101.
        session.Exec("INSERT INTO ORGDIC_1 (REC, CREC, SORTCODE, TEXT) VALUES (1, 7, 1, '売上')");
        session.Exec(
            "INSERT INTO ORGDIC_2 (REC, CREC, KANA, TEXT, KAR_KCODE, KAR_HCODE, KAS_KCODE, KAS_HCODE)"
            " VALUES (1, 7, 'ｳ', '現金売上', '1101', '999', '4101', ' ')");
        session.Exec("INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('01', '営業')");
        session.Exec("INSERT INTO SISETUMST (SCODE, SNAME, BUMEX) VALUES ('01', '本店', 1)");
    }
    Session session(path);
    // For N accounts, the new facility gets N balance rows, 16N period rows and 48N KAMOKU_PZ
    // rows, while the other tables get fixed counts.
    const int accounts = session.Count("SELECT COUNT(*) FROM KAMOKUMST");
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM KAMOKU_SZ WHERE SCODE = '01'"), accounts);
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM KAMOKU_MS WHERE SCODE = '01'"), 16 * accounts);
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM KAMOKU_PZ WHERE SCODE = '01'"), 48 * accounts);
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM KAMOKU_TAX WHERE SCODE = '01'"), 32);
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM TORDICTI WHERE SCODE = '01'"), 50);
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM SWKDICTI WHERE SCODE = '01'"), 50);
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM ACCDEF5 WHERE SCODE = '01'"), 48);
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM KS_TRANSSWK WHERE SCODE = '01'"), 1);
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM YOSOKUINF WHERE SCODE = '01'"), 1);
    // The asset accounts (groups 1400 to 1800) get their journal settings.
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM KS_SETSWK WHERE SCODE = '01'"),
              session.Count("SELECT COUNT(*) FROM KAMOKUMST WHERE CAST(GROUPM1 AS INTEGER) BETWEEN 1400 AND 1800"));
    // Departments other than ' ' when the facility keeps them.
    EXPECT_EQ(session.Rows("SELECT BCODE FROM SISETUBUM WHERE SCODE = '01' ORDER BY BCODE"), (Table{{"00"}, {"01"}}));
    // The template copy: a sub-account the account lacks becomes ' '.
    EXPECT_EQ(session.Rows("SELECT D.TEXT, D.KAR_KCODE, D.KAR_HCODE, D.KAS_HCODE FROM TEKDIC D"
                           " INNER JOIN TEKDICTI H ON (H.CREC = D.CREC) WHERE H.SCODE = '01'"),
              (Table{{"現金売上", "1101", " ", " "}}));
}

TEST_F(SchemaCompanyTest, SmallHelpersAnswerAsTheirCallersExpect)
{
    Session session(dbtest::ProcessCopy(CompanyBase()).string());
    struct Case {
        const char* query;
        const char* expected;
    };
    // F_ROUND rounds halves away from zero (2.5 to 3, -2.5 to -3) and passes NULL through, which
    // shows as "<null>". f_Right keeps the last n characters, and none for 0. SP_GETZANDAKA starts
    // from 1000: it adds 100 plus 10 tax when tax is included (1110), 100 alone when it is not
    // (1100), and subtracts 110 on the opposite side (890). SP_HOJO_EXIST returns ' ' both for a
    // missing sub-account and for the blank one.
    const Case cases[] = {
        {"SELECT F_ROUND(2.5) FROM RDB$DATABASE", "3"},
        {"SELECT F_ROUND(2.4999) FROM RDB$DATABASE", "2"},
        {"SELECT F_ROUND(-2.5) FROM RDB$DATABASE", "-3"},
        {"SELECT F_ROUND(NULL) FROM RDB$DATABASE", "<null>"},
        {"SELECT f_Right('10007', 4) FROM RDB$DATABASE", "0007"},
        {"SELECT f_Right('abc', 0) FROM RDB$DATABASE", ""},
        // Balance after one side: tax counts only when included (0); the
        // side raises a balance of its own nature and lowers the other.
        {"SELECT ZANDAKA FROM SP_GETZANDAKA(0, 1, 1, 100, 10, 1000)", "1110"},
        {"SELECT ZANDAKA FROM SP_GETZANDAKA(1, 1, 1, 100, 10, 1000)", "1100"},
        {"SELECT ZANDAKA FROM SP_GETZANDAKA(0, 1, 2, 100, 10, 1000)", "890"},
        {"SELECT ZANDAKA FROM SP_GETZANDAKA(0, 2, 2, 100, 10, 1000)", "1110"},
        {"SELECT ZANDAKA FROM SP_GETZANDAKA(0, 3, 1, 100, 10, 1000)", "890"},
        {"SELECT ZANDAKA FROM SP_GETZANDAKA(0, 4, 1, 100, 10, 1000)", "1110"},
        {"SELECT HCODE FROM SP_HOJO_EXIST('1101', ' ')", " "},
        {"SELECT HCODE FROM SP_HOJO_EXIST('1101', '001')", " "},
        {"SELECT COUNT(*) FROM SP_MB_SELECT_SYUGYOU('', '')", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(session.Value(c.query), c.expected) << c.query;
}

TEST_F(SchemaCompanyTest, BalanceWritersAndDictionaryChecksChangeTheirRows)
{
    const std::string path = CopyOfBase("writers.fdb");
    {
        Session session(path);
        // Month budgets 1..12 of 10 each, as movements: cumulative per period.
        session.Exec(
            "EXECUTE PROCEDURE SP_MB_UPDATE_HASSEIYOSAN(' ', '6102', ' ', 1,"
            " 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10)");
        // The PTAXUH 1 call writes NUKIZAN of the period -3 row, and the 0 call writes its
        // KOMIZAN. Period -40 has no row yet and gets one.
        session.Exec("EXECUTE PROCEDURE SP_UPDATE_KANENDOZAN_SUB(' ', '1101', ' ', ' ', -3, 1, 123)");
        session.Exec("EXECUTE PROCEDURE SP_UPDATE_KANENDOZAN_SUB(' ', '1101', ' ', ' ', -3, 0, 456)");
        session.Exec("EXECUTE PROCEDURE SP_UPDATE_KANENDOZAN_SUB(' ', '1101', ' ', ' ', -40, 0, 7)");  // new row
        // A dictionary row that names sub-account ZZZ, which 1101 does not have. After the checks,
        // KAR_HCODE is NULL and TEKCODE is 1.
        session.Exec(
            "INSERT INTO TEKDIC (TEKCODE, TEXT, KAR_KCODE, KAR_HCODE, KAS_KCODE, KAS_HCODE)"
            " VALUES (0, 'a', '1101', 'ZZZ', '4101', ' ')");
        session.Exec("EXECUTE PROCEDURE SP_SEIGO_TEKDIC");
        session.Exec("EXECUTE PROCEDURE SP_SEIGO_TORDIC");
    }
    Session session(path);
    // The twelve months of 10 become running totals over sixteen periods. Periods 4, 8, 12 and 16
    // add nothing, so period 16 ends at 120.
    const Table budgets = {{"1", "10"},   {"2", "20"},   {"3", "30"},   {"4", "30"},  {"5", "40"},  {"6", "50"},
                           {"7", "60"},   {"8", "60"},   {"9", "70"},   {"10", "80"}, {"11", "90"}, {"12", "90"},
                           {"13", "100"}, {"14", "110"}, {"15", "120"}, {"16", "120"}};
    EXPECT_EQ(session.Rows("SELECT MNUM, BYOSAN FROM KAMOKU_MS WHERE SCODE = ' ' AND KCODE = '6102'"
                           " AND HCODE = ' ' AND BCODE = ' ' ORDER BY MNUM"),
              budgets);
    EXPECT_EQ(session.Rows("SELECT MNUM, NUKIZAN, KOMIZAN FROM KAMOKU_PZ WHERE KCODE = '1101' AND MNUM IN (-3, -40)"
                           " ORDER BY MNUM"),
              (Table{{"-40", "0", "7"}, {"-3", "123", "456"}}));
    EXPECT_EQ(session.Rows("SELECT KAR_HCODE, KAS_HCODE, TEKCODE FROM TEKDIC"), (Table{{"<null>", " ", "1"}}));
}

TEST_F(SchemaCompanyTest, HeadCountsMapPeriodsToMonthsOfThreeYears)
{
    const std::string path = CopyOfBase("syugyou.fdb");
    {
        Session session(path);
        // NUM1 is kept per period. Period 5 is month 4 because period 4 is skipped, and -1 and -31
        // address the two earlier years.
        session.Exec("UPDATE ACCDEF5 SET NUM1 = 3 WHERE MNUM = 1");
        session.Exec("UPDATE ACCDEF5 SET NUM1 = 4 WHERE MNUM = 5");    // the 4th month
        session.Exec("UPDATE ACCDEF5 SET NUM1 = 9 WHERE MNUM = 4");    // a settlement period: ignored
        session.Exec("UPDATE ACCDEF5 SET NUM1 = 7 WHERE MNUM = -1");   // last year's 12th month
        session.Exec("UPDATE ACCDEF5 SET NUM1 = 8 WHERE MNUM = -31");  // two years back, 1st month
    }
    Session session(path);
    // Periods 1 and 5 fill months 1 and 4, period -1 fills last year's month 12, and period -31
    // fills month 1 two years back. This year's months 3 and 12 stay 0.
    EXPECT_EQ(session.Rows("SELECT T_NINZU1, T_NINZU3, T_NINZU4, Z_NINZU12, ZZ_NINZU1, T_NINZU12"
                           " FROM SP_MB_SELECT_SYUGYOU('', '')"),
              (Table{{"3", "0", "4", "7", "8", "0"}}));
}

}  // namespace

namespace {

// The data module opens a company database made from the base the way the
// program opens a chosen data folder, and reads its version row.
TEST_F(SchemaCompanyTest, DataModuleOpensACompanyDatabaseMadeFromTheBase)
{
    // The data folder gets the company database under DataDbFileName, which is the file the data
    // module is expected to open.
    const fs::path dataFolder = folder_ / "data" / "0001";
    fs::create_directories(dataFolder);
    dbtest::CopyMasterFile(CompanyBase(), dataFolder / DataDbFileName);

    // SystemDef and ConnectionMode are globals that every test shares, so both are saved here and
    // put back at the end.
    const TSystemDef savedSystem = SystemDef;
    const std::uint8_t savedMode = ConnectionMode;
    // The data module reads its credentials, log folder and data folder from SystemDef.
    SystemDef.USER = dbtest::User;
    SystemDef.PASSWORD = dbtest::Password;
    SystemDef.LogDir = folder_.string();
    SystemDef.DataDir = dataFolder.string();
    ConnectionMode = 0;
    {
        // DM is the program's global data module. A fresh one is made for this test and released
        // before the globals are restored.
        DM = std::make_unique<TDM>();
        ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
        // The connection must open the file in the data folder, not the base itself.
        EXPECT_EQ(DM->IBDatabaseDAT.DatabaseName(), (dataFolder / DataDbFileName).string());
        db::Query& query = DM->IBQACC1;
        query.SetSQL("SELECT MAJOR, MINOR1, MINOR2 FROM ACCVERSION WHERE REC = 1");
        query.Open();
        ASSERT_FALSE(query.Eof());
        // The version row reads 0.1.0, the same as the base.
        EXPECT_EQ(query.FieldByName("MAJOR").AsInteger(), 0);
        EXPECT_EQ(query.FieldByName("MINOR1").AsInteger(), 1);
        EXPECT_EQ(query.FieldByName("MINOR2").AsInteger(), 0);
        query.Close();
        // Disconnecting must succeed and leave the database closed.
        EXPECT_TRUE(DM->fnAccDatDisConnected("", false, false));
        EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
        DM.reset();
    }
    SystemDef = savedSystem;
    ConnectionMode = savedMode;
}

}  // namespace
