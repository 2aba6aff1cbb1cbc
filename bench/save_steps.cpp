/*
 * Measures saving a large test record through the real SubmitWindow, beside a floor that writes
 * the same rows with prepared statements on a connection of its own. The constructor looks up the
 * numbering data and builds the document and attachments; operations then hands out steps whose
 * callbacks work on this object. Preparing a save comes first: it deletes the previous rows, opens
 * and fills the window, and sets number_ for the save and floorNumber_ for the raw writes. Those
 * two numbers tie the parts together, as the writes, the comparison and the clean-up find their
 * rows by them. Strings are UTF-8 until gbk() converts them for the floor's connection.
 */
#include "save_steps.h"

#include <mysql.h>

#include <cstring>
#include <iostream>
#include <optional>
#include <span>

#include "big_record.h"
#include "connection_options.h"
#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "frame/staff_name.h"
#include "rng.h"
#include "runtime/codec.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "services/test_record_tables.h"

namespace tmbench {
namespace {

namespace units = testmanage::forms::submit_window;
constexpr int kWindow = testmanage::forms::SubmitWindow;

// Deleters for unique_ptr, so that handles are closed on the early returns too; unique_ptr does
// not call them for a null handle.
struct MysqlClose {
    void operator()(MYSQL* mysql) const { mysql_close(mysql); }
};
struct StatementClose {
    void operator()(MYSQL_STMT* statement) const { mysql_stmt_close(statement); }
};

// A parameter of a prepared statement: a text (in GBK, the connection's charset) or a blob.
struct Parameter {
    // A view, not a copy: the bytes belong to the caller and have to stay in place until the
    // statement has been executed.
    std::span<const std::uint8_t> bytes;
    bool blob = false;
};

// Points into the string it is given, so pass a named string that outlives the write. The callers
// below keep their converted texts in locals for this reason.
Parameter text(const std::string& gbk) {
    return {std::span(reinterpret_cast<const std::uint8_t*>(gbk.data()), gbk.size()), false};
}

constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// One row written by a prepared statement: texts bound where they lie, blobs sent ahead as long
// data in pieces of 1 MB, as the module's blob write sends them. The server takes them so faster
// than in one execute packet of 50 MB (median 435 ms against 586 for the three rows of the save).
bool writePrepared(MYSQL* mysql, const std::string& gbkSql,
                   const std::vector<Parameter>& parameters) {
    const std::unique_ptr<MYSQL_STMT, StatementClose> statement(mysql_stmt_init(mysql));
    // The count must match because the bind call reads one entry per placeholder, however long the
    // vector is.
    if (!statement || mysql_stmt_prepare(statement.get(), gbkSql.data(), gbkSql.size()) != 0 ||
        mysql_stmt_param_count(statement.get()) != parameters.size()) {
        std::cerr << "floor: cannot prepare: "
                  << (statement ? mysql_stmt_error(statement.get()) : "no statement") << '\n';
        return false;
    }
    std::vector<MYSQL_BIND> binds(parameters.size());
    // Sized once and not grown afterwards: the binds keep pointers to these elements, and a
    // reallocation would leave them dangling.
    std::vector<unsigned long> lengths(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& p = parameters[i];
        // A blob is bound with length 0, as its bytes follow separately as long data; a text is
        // bound with its real length and read from the caller's memory at execution.
        lengths[i] = p.blob ? 0 : static_cast<unsigned long>(p.bytes.size());
        binds[i].buffer_type = p.blob ? MYSQL_TYPE_LONG_BLOB : MYSQL_TYPE_STRING;
        binds[i].buffer = const_cast<std::uint8_t*>(p.bytes.data());
        binds[i].buffer_length = lengths[i];
        binds[i].length = &lengths[i];
    }
    if (mysql_stmt_bind_param(statement.get(), binds.data()) != 0) return false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const auto bytes = parameters[i].bytes;
        // Long data has to be sent after the bind and before the execute. A blob of 2.5 MB goes
        // out as 1, 1 and 0.5 MB; a text or an empty blob skips the loop.
        for (std::size_t at = 0; parameters[i].blob && at < bytes.size(); at += kPieceBytes) {
            const std::size_t size = std::min(kPieceBytes, bytes.size() - at);
            if (mysql_stmt_send_long_data(statement.get(), static_cast<unsigned>(i),
                                          reinterpret_cast<const char*>(bytes.data() + at),
                                          static_cast<unsigned long>(size)) != 0) {
                return false;
            }
        }
    }
    // Exactly one row must be affected. An update that matches no row, or that leaves the row as
    // it was, therefore counts as a failure too.
    if (mysql_stmt_execute(statement.get()) != 0 ||
        mysql_stmt_affected_rows(statement.get()) != 1) {
        std::cerr << "floor: the statement failed: " << mysql_stmt_error(statement.get()) << '\n';
        return false;
    }
    return true;
}

// Gives an empty string when the conversion yields no value, so the failure is not reported here.
std::string gbk(const std::string& utf8) {
    return rt::gbk::fromUtf8(utf8).value_or(std::string());
}

// The number after `number` in its series: prefix_n gives prefix_(n+1).
std::string followingNumber(const std::string& prefix, const std::string& number) {
    // With the prefix "A_B_", "A_B_41" gives "A_B_42". A number equal to the prefix or with
    // another start gives an empty string, which openWindow takes as a failure. What follows the
    // prefix must begin with a number, since stoll throws otherwise.
    if (number.size() <= prefix.size() || number.compare(0, prefix.size(), prefix) != 0) return "";
    return prefix + std::to_string(std::stoll(number.substr(prefix.size())) + 1);
}

// The user's pick in the window's drop-down tree: the item made current, then clicked.
bool pick(std::int32_t value) {
    const rt::ui::ControlRef tree = units::树型框_选择类别;
    int index = rt::ui::treeFindValue(tree, value);
    // A test type under another one shows once its parent has been expanded.
    for (int i = 0; index < 0 && i < rt::ui::treeCount(tree); ++i) {
        rt::ui::treeExpand(tree, i);
        index = rt::ui::treeFindValue(tree, value);
    }
    if (index < 0) return false;
    rt::ui::treeSetCurrent(tree, index);
    rt::ui::EventArgs args;
    args.index = index;
    rt::ui::raise(tree, rt::ui::Event::Clicked, args);
    // Lets queued work from the click finish before the caller goes on to the next pick or reads
    // the number.
    rt::ui::processEvents();
    return true;
}

}  // namespace

struct SaveSteps::FloorConnection {
    std::unique_ptr<MYSQL, MysqlClose> mysql;
};

// Leaves early when the module, its project or the test type is missing from the database. ready_
// is set at the very end, and operations offers no steps without it.
SaveSteps::SaveSteps(const StepSetting& setting, const rt::db::ConnectParams& server)
    : setting_(setting), server_(server), floor_(std::make_unique<FloorConnection>()) {
    const std::int32_t c = setting_.admin;
    const std::string module = setting_.numberingModule;
    const std::string type = setting_.numberingType;
    const auto moduleId = scalar(c, "SELECT `id` FROM `cs_mklb` WHERE `模块编号`='" + module + "'");
    const auto project =
        scalar(c, "SELECT `所属项目` FROM `cs_mklb` WHERE `模块编号`='" + module + "'");
    const auto typeId =
        scalar(c, "SELECT `id` FROM `personmanage_sort` WHERE `类别编号`='" + type + "'");
    if (!moduleId || !project || !typeId) return;
    moduleId_ = std::stoi(*moduleId);
    typeId_ = std::stoi(*typeId);
    moduleCode_ = module;
    project_ = *project;
    // The start expected of the window's number: module "A" and type "B" give "A_B_". openWindow
    // checks the number against it.
    prefix_ = module + "_" + type + "_";
    tester_ = testmanage::GetStaffName(setting_.employeeNo);

    // Fixed seeds start the generator in the same state on each run, so runs can be compared with
    // each other.
    Rng rng(0x5A7E, 0xB16);
    html_ = documents::largeTestDocument(rng, "2026-12-25", kBigDocumentBytes);
    files_.push_back(documents::largeAttachment(rng, "现场录像.mp4", kBigAttachmentBytes));
    files_.push_back(documents::largeAttachment(rng, "内存转储.dmp", kBigAttachmentBytes));
    std::vector<rt::Bytes> contents;
    for (const documents::Attachment& file : files_)
        contents.push_back(file.content);
    // Serves twice: as the size text the floor writes, and as the expected result of the
    // AttachmentSizeText step.
    sizeText_ = documents::sizeText(contents);
    std::string names;
    for (const documents::Attachment& file : files_)
        names += (names.empty() ? "" : ",") + file.fileName;
    // Already in GBK from here on, unlike the other text members. The floor functions bind it as
    // it is, and converting it again would spoil it.
    fileNames_ = gbk(names);
    // An empty staff name means the employee number led to no tester, and then no step is offered.
    ready_ = !tester_.empty();
}

// Closes a window that a failed or unfinished step left open, then deletes the last rows. The
// admin connection must therefore still be open when this object is destroyed.
SaveSteps::~SaveSteps() {
    if (rt::ui::isLoaded(kWindow)) rt::ui::unload(kWindow);
    rt::ui::processEvents();
    removeRuns();
}

// Swaps the two connections for later calls. The floor's own connection is not touched here;
// floorConnected checks and renews that one itself.
void SaveSteps::useConnections(std::int32_t connection, std::int32_t admin) {
    setting_.connection = connection;
    setting_.admin = admin;
}

bool SaveSteps::removeRuns() {
    // No window has numbered a record yet, so there is nothing to delete, and that counts as
    // success.
    if (number_.empty()) return true;
    const std::string numbers = "('" + number_ + "','" + floorNumber_ + "')";
    // Attachments go before their record. If deleting them fails, the record is left alone as
    // well, and the numbers are kept, so a later call can try again.
    return run(setting_.admin, "DELETE FROM `cs_fj` WHERE `编号` IN " + numbers) &&
           run(setting_.admin, "DELETE FROM `cs_gl` WHERE `编号` IN " + numbers);
}

// SubmitWindow as 测试 → 提交 opens it, module and test type picked, which numbers the record.
bool SaveSteps::openWindow() {
    // A save that failed leaves its window open, so the old one is unloaded to begin from a fresh
    // state.
    if (rt::ui::isLoaded(kWindow)) rt::ui::unload(kWindow);
    rt::ui::processEvents();
    testmanage::g_submitMode = 0;
    if (!rt::ui::loadNonModal(kWindow)) return false;
    rt::ui::processEvents();
    // Both picks use the same tree, so the order matters: the module button, the module's item,
    // then the type button and the type's item.
    rt::ui::raise(units::超级按钮_模块类型, rt::ui::Event::Clicked);
    if (!pick(moduleId_)) return false;
    rt::ui::raise(units::超级按钮_测试类型, rt::ui::Event::Clicked);
    if (!pick(typeId_)) return false;
    // Read after both picks, because the number's prefix is made of the module and the type.
    const std::string number = rt::ui::text(units::编辑框_编号);
    const std::string following = followingNumber(prefix_, number);
    if (following.empty()) {
        std::cerr << "SubmitWindow numbered the record \"" << number << "\"\n";
        return false;
    }
    // Set together and only on success: the save's rows go under the first number and the floor's
    // under the one after it, so neither collides with the other.
    number_ = number;
    floorNumber_ = following;
    return true;
}

bool SaveSteps::prepareSave() {
    // The deletion must come first: openWindow replaces both numbers, and after that the previous
    // rows could no longer be found.
    if (!removeRuns() || !openWindow()) return false;
    rt::ui::editorLoad(units::办公组件_发送, rt::bytesOf(html_));
    // The list is global and may still hold the last round's files, which would otherwise be saved
    // a second time. Rows count from 1, so the two files get 1 and 2.
    testmanage::g_pendingAttachments.clear();
    for (const documents::Attachment& file : files_) {
        const auto row = static_cast<std::int32_t>(testmanage::g_pendingAttachments.size() + 1);
        testmanage::g_pendingAttachments.push_back({row, file.content, file.fileName});
    }
    // Done on the first preparation and then kept. The content is read back from the editor
    // instead of taken from html_, so that the floor writes the document as the editor returns it.
    if (stored_.empty()) {
        content_ = rt::ui::editorContent(units::办公组件_发送);
        stored_ = testmanage::records::StoredDocument(content_);
    }
    // The floor's connection is made ready here, so floorInsert itself spends no time on
    // connecting.
    return !stored_.empty() && floorConnected();
}

// For the details: the window as a save finds it, filled once and then kept.
bool SaveSteps::windowFilled() {
    // A successful save closes the window, so the first detail step after one prepares it again,
    // and the later ones find it filled. The attachment count shows whether the global list still
    // matches.
    if (rt::ui::isLoaded(kWindow) && testmanage::g_pendingAttachments.size() == files_.size()) {
        return true;
    }
    return prepareSave();
}

bool SaveSteps::save() {
    // Goes through the toolbar as a user's click would, so the window's own save code runs.
    rt::ui::toolbarUserClick(units::工具条, 0);
    rt::ui::processEvents();
    // Only a committed save closes the window.
    return !rt::ui::isLoaded(kWindow);
}

// Its own connection, made again after a restart of the server.
bool SaveSteps::floorConnected() {
    if (floor_->mysql && mysql_ping(floor_->mysql.get()) == 0) return true;
    // Resetting closes the dead handle and puts a new one in its place. The options below have to
    // be set between this and the connect call to take effect.
    floor_->mysql.reset(mysql_init(nullptr));
    MYSQL* mysql = floor_->mysql.get();
    if (!mysql) return false;
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "gbk");
    const bool socket = !server_.socket.empty();
    if (socket) {
        // With a socket path the protocol is forced and the host given as "localhost", so the
        // configured host plays no part.
        const unsigned protocol = MYSQL_PROTOCOL_SOCKET;
        mysql_options(mysql, MYSQL_OPT_PROTOCOL, &protocol);
    }
    // An empty setting becomes a null pointer, which makes the client library use its default. The
    // strings are members, so the pointers remain valid during the call.
    const auto orNull = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    if (!mysql_real_connect(mysql, socket ? "localhost" : orNull(server_.host),
                            orNull(server_.user), orNull(server_.password),
                            server_.database.c_str(), server_.port, orNull(server_.socket), 0)) {
        std::cerr << "floor: cannot connect: " << mysql_error(mysql) << '\n';
        // Drops the failed handle. The next call then starts from a new one, and a floor write
        // finds null and returns false.
        floor_->mysql.reset();
        return false;
    }
    return true;
}

// Writes the record and its attachments in one transaction, each blob within its insert. The
// connection must have been made by floorConnected beforehand.
bool SaveSteps::floorInsert() {
    MYSQL* mysql = floor_->mysql.get();
    if (!mysql || mysql_query(mysql, "START TRANSACTION") != 0) return false;
    // The converted texts are held in locals because the parameters point into them; a temporary
    // would be gone before the statement runs.
    const std::string number = gbk(floorNumber_);
    const std::string tester = gbk(tester_);
    const std::string module = gbk(moduleCode_);
    const std::string& fileNames = fileNames_;
    const std::string type = gbk(setting_.numberingType);
    const std::string size = gbk(sizeText_);
    const std::string project = gbk(project_);
    // The submit time comes from the server's now(), so it can differ from the saved record's and
    // is left out of the digest. The document goes in as stored_, already in its packed form.
    bool stored = writePrepared(
        mysql,
        gbk("insert into `cs_gl`(`编号`,`测试人员`,`模块编号`,`测试提交时间`,`是否有测试附件`,"
            "`测试附件文件名`,`测试类型`,`测试附件大小`,`所属项目`,`测试备注`) "
            "values (?,?,?,now(),1,?,?,?,?,?)"),
        {text(number),
         text(tester),
         text(module),
         text(fileNames),
         text(type),
         text(size),
         text(project),
         {stored_, true}});
    const std::string kind = gbk("测试附件");
    const std::string attachmentSql =
        gbk("insert into cs_fj (`编号`,`附件类别`,`文件名`,`项目`,`模块`,`附件`) "
            "values (?,?,?,?,?,?)");
    for (const documents::Attachment& file : files_) {
        const std::string fileName = gbk(file.fileName);
        // Once a write has failed, the remaining files are skipped and the transaction is rolled
        // back below.
        stored = stored && writePrepared(mysql, attachmentSql,
                                         {text(number),
                                          text(kind),
                                          text(fileName),
                                          text(project),
                                          text(module),
                                          {file.content, true}});
    }
    const char* const end = stored ? "COMMIT" : "ROLLBACK";
    // A rollback that succeeds still returns false, because stored is false then.
    return mysql_query(mysql, end) == 0 && stored;
}

// The same rows written in the save's order: each row inserted, then its blob written into it
// by an update, as long data in pieces.
bool SaveSteps::rowsThenBlobs() {
    MYSQL* mysql = floor_->mysql.get();
    if (!mysql || mysql_query(mysql, "START TRANSACTION") != 0) return false;
    const std::string number = gbk(floorNumber_);
    const std::string tester = gbk(tester_);
    const std::string module = gbk(moduleCode_);
    const std::string type = gbk(setting_.numberingType);
    const std::string size = gbk(sizeText_);
    const std::string project = gbk(project_);
    const std::string kind = gbk("测试附件");
    // Fills the blob of the row just inserted. mysql_insert_id gives the id from the last insert
    // on this connection, so this call has to follow its own insert directly, with no other
    // statement between. The id is read before the update is prepared.
    const auto blobInto = [&](const std::string& table, const std::string& field,
                              std::span<const std::uint8_t> bytes) {
        const std::string sql = gbk("update `" + table + "` set `" + field +
                                    "`=? where `id`=" + std::to_string(mysql_insert_id(mysql)));
        return writePrepared(mysql, sql, {{bytes, true}});
    };
    // The && keeps the order: the update does not run unless its insert succeeded, so it cannot
    // write into a row of an earlier statement.
    bool stored =
        writePrepared(mysql,
                      gbk("insert into `cs_gl`(`编号`,`测试人员`,`模块编号`,`测试提交时间`,"
                          "`是否有测试附件`,`测试附件文件名`,`测试类型`,`测试附件大小`,`所属项目`) "
                          "values (?,?,?,now(),1,?,?,?,?)"),
                      {text(number), text(tester), text(module), text(fileNames_), text(type),
                       text(size), text(project)}) &&
        blobInto("cs_gl", "测试备注", stored_);
    for (const documents::Attachment& file : files_) {
        const std::string fileName = gbk(file.fileName);
        stored = stored &&
                 writePrepared(
                     mysql,
                     gbk("insert into cs_fj (`编号`,`附件类别`,`文件名`,`项目`,`模块`) "
                         "values (?,?,?,?,?)"),
                     {text(number), text(kind), text(fileName), text(project), text(module)}) &&
                 blobInto("cs_fj", "附件", file.content);
    }
    const char* const end = stored ? "COMMIT" : "ROLLBACK";
    return mysql_query(mysql, end) == 0 && stored;
}

// What a record holds, its blobs by length and digest.
std::string SaveSteps::digest(const std::string& number) const {
    const std::string where = " WHERE `编号`='" + number + "'";
    // The record's number and submit time are left out, since they may differ between the two
    // rows. The blob enters as its length and MD5, so no megabytes travel back for the comparison.
    const auto record =
        scalar(setting_.admin,
               "SELECT concat_ws('|',`测试人员`,`模块编号`,`所属项目`,`测试类型`,`是否有测试附件`,"
               "`测试附件文件名`,`测试附件大小`,length(`测试备注`),md5(`测试备注`)) FROM `cs_gl`" +
                   where);
    const auto attachments =
        scalar(setting_.admin,
               "SELECT group_concat(concat_ws('|',`附件类别`,`文件名`,`项目`,`模块`,length(`附件`),"
               "md5(`附件`)) ORDER BY `id` SEPARATOR ';') FROM `cs_fj`" +
                   where);
    return record.value_or("no record") + " / " + attachments.value_or("no attachment");
}

// Right after a save and a floor: both rows hold the same texts and bytes.
std::string SaveSteps::sameBytes() const {
    const std::string saved = digest(number_);
    const std::string floor = digest(floorNumber_);
    // An empty result means equal; otherwise the text shows both digests, so the field that
    // differs can be found.
    if (saved == floor) return "";
    return "the save stored " + saved + ", the floor " + floor;
}

// The callbacks capture this, so the object has to outlive the returned steps. The save stands
// first because its preparation sets the numbers and the stored document that the raw step depends
// on.
std::vector<Operation> SaveSteps::operations() {
    if (!ready_) return {};
    std::vector<Operation> steps;
    Operation submit;
    submit.name = "SubmitTestRecord (5 MB document, 2 x 50 MB)";
    submit.prepare = [this] { return prepareSave(); };
    submit.run = [this] { return save(); };
    submit.captureStatements = false;
    submit.physical = [this](FloorAnswer&) { return floorInsert(); };
    submit.sameRows = [this](const FloorAnswer&) { return sameBytes(); };
    steps.push_back(std::move(submit));

    // Reuses the floor's number, so the floor's rows must be deleted first. It refuses to run
    // before a window has supplied a number.
    Operation raw = makeStep(
        "the same rows raw: each inserted, then its blob by update",
        [this] { return !number_.empty() && removeRuns() && floorConnected(); },
        [this] { return rowsThenBlobs(); }, true);
    raw.captureStatements = false;
    steps.push_back(std::move(raw));
    // The three detail steps compare their result with the value kept from the preparation, so a
    // wrong result fails the step instead of just giving a time.
    steps.push_back(makeStep(
        "AttachmentSizeText (packs 100 MB)", [this] { return windowFilled(); },
        [this] {
            return testmanage::records::AttachmentSizeText(testmanage::g_pendingAttachments) ==
                   sizeText_;
        },
        true));
    steps.push_back(makeStep(
        "editorContent (the document as HTML)", [this] { return windowFilled(); },
        [this] { return rt::ui::editorContent(units::办公组件_发送) == content_; }, true));
    steps.push_back(makeStep(
        "StoredDocument (packs the HTML)", [this] { return windowFilled(); },
        [this] { return testmanage::records::StoredDocument(content_) == stored_; }, true));
    return steps;
}

}  // namespace tmbench
