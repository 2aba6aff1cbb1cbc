// The UTF-8 face of the host's routines: texts go out in GBK and come back copied at once.
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/host.h"
#include "host_routines.h"
#include "runtime/codec.h"

namespace testmanage::host {
namespace {

using detail::routines;

// Not sent: the host would read another text than the one meant.
constexpr std::int32_t kMessageNotShown = 2;

// The texts in GBK, or nullopt (with a line on stderr) when one of them cannot be written so.
std::optional<std::vector<std::string>> gbkTexts(const char* routine,
                                                 std::initializer_list<std::string_view> texts) {
    // Results keep the order of `texts`, so callers pick them by index: (*t)[0] is the first text
    // they passed.
    std::vector<std::string> converted;
    converted.reserve(texts.size());
    for (const std::string_view text : texts) {
        std::optional<std::string> gbk = rt::gbk::fromUtf8(text);
        // One text that cannot be written cancels the whole call, and those already converted are
        // thrown away. Only the routine's name goes to stderr, not the text itself.
        if (!gbk) {
            std::cerr << "testmanage: " << routine
                      << " not called: a text holds a character GBK lacks\n";
            return std::nullopt;
        }
        converted.push_back(std::move(*gbk));
    }
    return converted;
}

// The host's answer copied into UTF-8 before anything else runs; `failure` when it is no GBK.
std::string utf8Answer(const char* routine, const char* answer, std::string_view failure) {
    // A null answer gives an empty text, not `failure`, so a caller that compares with kWrong does
    // not see it as an error.
    if (answer == nullptr) return {};
    std::optional<std::string> utf8 = rt::gbk::toUtf8(answer);
    if (!utf8) {
        std::cerr << "testmanage: " << routine << " answered a text that is not valid GBK\n";
        return std::string(failure);
    }
    return std::move(*utf8);
}

}  // namespace

// kWrong covers three cases: the routine is not bound, an argument does not fit GBK, or the answer
// is not valid GBK.
std::string querySingle(std::int32_t connection, std::string_view sql, std::string_view column) {
    constexpr const char* kName = "外部接口_单项查询";
    if (routines().querySingle == nullptr) return std::string(kWrong);
    const auto t = gbkTexts(kName, {sql, column});
    if (!t) return std::string(kWrong);
    // The c_str() pointers lead into `t`, which lives to the end of the function and so outlasts
    // the call.
    return utf8Answer(kName, routines().querySingle(connection, (*t)[0].c_str(), (*t)[1].c_str()),
                      kWrong);
}

// Returns 0 without reaching the host when the routine is unbound or the statement does not fit
// GBK. The result alone does not tell this from a 0 the host itself answers.
std::int32_t queryRecordSet(std::int32_t connection, std::string_view sql) {
    if (routines().queryRecordSet == nullptr) return 0;
    const auto t = gbkTexts("外部接口_多项查询", {sql});
    if (!t) return 0;
    return routines().queryRecordSet(connection, (*t)[0].c_str());
}

// Here too 0 may mean that the statement was never sent, so it must not be read as proof that the
// host ran it.
std::int32_t executeStatement(std::int32_t connection, std::string_view sql) {
    if (routines().executeStatement == nullptr) return 0;
    const auto t = gbkTexts("外部接口_执行语句", {sql});
    if (!t) return 0;
    return routines().executeStatement(connection, (*t)[0].c_str());
}

// An unsent query also gives 0, the same value as any 0 from the host, so a caller cannot take it
// as a sure "no such record".
std::int32_t recordExists(std::int32_t connection, std::string_view sql) {
    if (routines().recordExists == nullptr) return 0;
    const auto t = gbkTexts("外部接口_记录是否存在", {sql});
    if (!t) return 0;
    return routines().recordExists(connection, (*t)[0].c_str());
}

// Sends no text, so the only failures are an unbound routine and an answer that is not GBK.
std::string serverTime(std::int32_t connection) {
    if (routines().serverTime == nullptr) return std::string(kWrong);
    return utf8Answer("外部接口_取服务器时间", routines().serverTime(connection), kWrong);
}

// 0 as well when the requirements could not be sent, so an unbound host gives the same result as a
// host that answers 0.
std::int32_t checkVersions(std::int32_t connection, std::string_view requirements) {
    if (routines().checkVersions == nullptr) return 0;
    const auto t = gbkTexts("外部接口_版本需求检查", {requirements});
    if (!t) return 0;
    return routines().checkVersions(connection, (*t)[0].c_str());
}

// Failures give kWrong and not an empty text, so a caller can tell a failed lookup from an empty
// answer.
std::string fetchPermissions(std::int32_t connection, std::string_view employeeNo,
                             std::string_view menuNo) {
    constexpr const char* kName = "外部接口_取权限";
    if (routines().fetchPermissions == nullptr) return std::string(kWrong);
    const auto t = gbkTexts(kName, {employeeNo, menuNo});
    if (!t) return std::string(kWrong);
    return utf8Answer(
        kName, routines().fetchPermissions(connection, (*t)[0].c_str(), (*t)[1].c_str()), kWrong);
}

// Gives kMessageNotShown instead of 0 when the host is not called, so the caller can treat that
// case separately from a 0 answer.
std::int32_t showMessage(std::int32_t connection, std::string_view messageCode,
                         std::string_view extra) {
    if (routines().showMessage == nullptr) return kMessageNotShown;
    const auto t = gbkTexts("外部接口_信息框", {messageCode, extra});
    if (!t) return kMessageNotShown;
    return routines().showMessage(connection, (*t)[0].c_str(), (*t)[1].c_str());
}

// Failures give an empty text here, not kWrong, so the error marker cannot end up displayed as a
// title.
std::string mainTitle(std::int32_t connection) {
    if (routines().mainTitle == nullptr) return {};
    return utf8Answer("外部接口_取主标题", routines().mainTitle(connection), {});
}

std::string subTitle(std::int32_t connection, std::string_view menuNo) {
    constexpr const char* kName = "外部接口_取副标题";
    if (routines().subTitle == nullptr) return {};
    const auto t = gbkTexts(kName, {menuNo});
    if (!t) return {};
    return utf8Answer(kName, routines().subTitle(connection, (*t)[0].c_str()), {});
}

// Has no result, so the caller does not learn that a report was dropped. An unbound routine is
// passed over silently; a text GBK lacks leaves a line on stderr.
void reportError(std::string_view locationCode, std::string_view employeeNo,
                 std::string_view version) {
    if (routines().reportError == nullptr) return;
    const auto t = gbkTexts("外部接口_错误报告", {locationCode, employeeNo, version});
    if (!t) return;
    routines().reportError((*t)[0].c_str(), (*t)[1].c_str(), (*t)[2].c_str());
}

// One unwritable text, say in `object`, drops the whole log entry; no partial entry is sent.
void writeLog(std::int32_t connection, std::string_view employeeNo, std::string_view moduleNo,
              std::string_view action, std::string_view object) {
    if (routines().writeLog == nullptr) return;
    const auto t = gbkTexts("外部接口_日志报告", {employeeNo, moduleNo, action, object});
    if (!t) return;
    routines().writeLog(connection, (*t)[0].c_str(), (*t)[1].c_str(), (*t)[2].c_str(),
                        (*t)[3].c_str());
}

// On an unbound routine or unwritable table list it returns 0 and the host is not called, so this
// call has then started no transaction.
std::int32_t beginTransaction(std::int32_t connection, std::string_view tables) {
    if (routines().beginTransaction == nullptr) return 0;
    const auto t = gbkTexts("外部接口_开始事务", {tables});
    if (!t) return 0;
    return routines().beginTransaction(connection, (*t)[0].c_str());
}

// A 0 from the early returns means no rollback was asked for; an open transaction is left as it
// was.
std::int32_t rollbackTransaction(std::int32_t connection, std::string_view tables) {
    if (routines().rollbackTransaction == nullptr) return 0;
    const auto t = gbkTexts("外部接口_回滚事务", {tables});
    if (!t) return 0;
    return routines().rollbackTransaction(connection, (*t)[0].c_str());
}

// As with the rollback, an early 0 leaves an open transaction untouched: nothing was sent to
// commit it.
std::int32_t commitTransaction(std::int32_t connection, std::string_view tables) {
    if (routines().commitTransaction == nullptr) return 0;
    const auto t = gbkTexts("外部接口_保存事务", {tables});
    if (!t) return 0;
    return routines().commitTransaction(connection, (*t)[0].c_str());
}

void about(std::int32_t connection, std::string_view caption, std::string_view version) {
    if (routines().about == nullptr) return;
    const auto t = gbkTexts("外部接口_关于", {caption, version});
    if (!t) return;
    routines().about(connection, (*t)[0].c_str(), (*t)[1].c_str());
}

// ErrorReportConnection() takes a result of 0 or below as no connection, which the 0 returned here
// for an unbound routine fits.
std::int32_t connectDatabase(std::string_view settingsFilePath) {
    if (routines().connectDatabase == nullptr) return 0;
    const auto t = gbkTexts("外部接口_连接数据库", {settingsFilePath});
    if (!t) return 0;
    return routines().connectDatabase((*t)[0].c_str());
}

// An empty text stands for every failure and also for a null answer, so the caller cannot tell
// them apart.
std::string defaultScheme(std::int32_t connection, std::string_view listKey,
                          std::string_view employeeNo) {
    constexpr const char* kName = "外部接口_取默认方案编号";
    if (routines().defaultScheme == nullptr) return {};
    const auto t = gbkTexts(kName, {listKey, employeeNo});
    if (!t) return {};
    return utf8Answer(kName, routines().defaultScheme(connection, (*t)[0].c_str(), (*t)[1].c_str()),
                      {});
}

// The converted texts are numbered without the integers between them: scheme is 0, sql is 1 and
// employeeNo is 2, though it goes out last, after flag and page.
std::int32_t refreshList(std::int32_t connection, std::int32_t listHandle, std::string_view scheme,
                         std::string_view sql, std::int32_t flag, std::int32_t page,
                         std::string_view employeeNo) {
    if (routines().refreshList == nullptr) return 0;
    const auto t = gbkTexts("外部接口_刷新超表", {scheme, sql, employeeNo});
    if (!t) return 0;
    return routines().refreshList(connection, listHandle, (*t)[0].c_str(), (*t)[1].c_str(), flag,
                                  page, (*t)[2].c_str());
}

// Empty on failure, so a caller must not run the result as a statement without checking it first.
std::string filter(std::int32_t connection, std::string_view listKey, std::string_view employeeNo,
                   std::string_view baseSql) {
    constexpr const char* kName = "外部接口_筛选";
    if (routines().filter == nullptr) return {};
    const auto t = gbkTexts(kName, {listKey, employeeNo, baseSql});
    if (!t) return {};
    return utf8Answer(
        kName, routines().filter(connection, (*t)[0].c_str(), (*t)[1].c_str(), (*t)[2].c_str()),
        {});
}

// The three lists are sent together or not at all; if one does not fit GBK the layout is not
// initialised.
void layoutInit(std::int32_t mainWindow, std::string_view splitters, std::string_view panes,
                std::string_view buttons) {
    if (routines().layoutInit == nullptr) return;
    const auto t = gbkTexts("外部接口_调整窗口_初始化", {splitters, panes, buttons});
    if (!t) return;
    routines().layoutInit(mainWindow, (*t)[0].c_str(), (*t)[1].c_str(), (*t)[2].c_str());
}

// Integers need no conversion, so the null test is the only guard.
void layoutPane(std::int32_t mainWindow, std::int32_t pane, std::int32_t action) {
    if (routines().layoutPane == nullptr) return;
    routines().layoutPane(mainWindow, pane, action);
}

void layoutSplitter(std::int32_t mainWindow, std::int32_t splitter, std::int32_t position) {
    if (routines().layoutSplitter == nullptr) return;
    routines().layoutSplitter(mainWindow, splitter, position);
}

// 0 stands in for the colour when the routine is not bound.
std::int32_t backgroundColor() {
    return routines().backgroundColor != nullptr ? routines().backgroundColor() : 0;
}

std::int32_t borderColor() {
    return routines().borderColor != nullptr ? routines().borderColor() : 0;
}

namespace {

// Callers pass the slot as it is, null or not, and the test here covers them all. An unbound
// routine and a null answer both give an empty path.
std::string pathAnswer(const char* routine, detail::Text (*fn)()) {
    if (fn == nullptr) return {};
    return utf8Answer(routine, fn(), {});
}

}  // namespace

std::string toolbarPictureGroupPath() {
    return pathAnswer("外部接口_界面色_取工具条图片组", routines().toolbarPictureGroup);
}

std::string superButtonPictureGroupPath() {
    return pathAnswer("外部接口_界面色_取超级按钮图片组", routines().superButtonPictureGroup);
}

std::string treePictureGroupPath() {
    return pathAnswer("外部接口_界面色_取树型框小图片图片组", routines().treePictureGroup);
}

std::string bannerPicturePath() {
    return pathAnswer("外部接口_界面色_取子窗口图片", routines().bannerPicture);
}

std::string paneButtonPicturePath(PaneButton button, PaneButtonState state) {
    const int b = static_cast<int>(button);
    const int s = static_cast<int>(state);
    // An enum can hold a value outside its named ones, so both numbers are checked before they
    // index the two 3 by 4 tables. Button 2 with state 3 is the last valid pair; button 3 gives an
    // empty path.
    if (b < 0 || b > 2 || s < 0 || s > 3) return {};
    return pathAnswer(detail::kPaneButtonRoutines[b][s], routines().paneButtonPicture[b][s]);
}

// An empty result may be an empty setting or a failure, so a caller that needs a value must supply
// its own default.
std::string config(std::int32_t connection, std::string_view key, std::string_view group) {
    constexpr const char* kName = "外部接口_取配置";
    if (routines().config == nullptr) return {};
    const auto t = gbkTexts(kName, {key, group});
    if (!t) return {};
    return utf8Answer(kName, routines().config(connection, (*t)[0].c_str(), (*t)[1].c_str()), {});
}

// The host takes 18 arguments: the connection, 14 texts and the integers arg6, arg10 and arg16.
std::int32_t categorySettings(const CategorySettingsArguments& a) {
    if (routines().categorySettings == nullptr) return 0;
    const auto t = gbkTexts("外部接口_类别设置",
                            {a.kind, a.title, a.label, a.codePrefix, a.arg7, a.arg8, a.arg9,
                             a.arg11, a.arg12, a.arg13, a.arg14, a.arg15, a.menuNo, a.employeeNo});
    if (!t) return 0;
    // The integers are not in this list, so the index slips against the argument names: arg7 is
    // s[4], arg11 is s[7] and menuNo is s[12]. A text added to the list above shifts every index
    // after it.
    const std::vector<std::string>& s = *t;
    return routines().categorySettings(
        a.connection, s[0].c_str(), s[1].c_str(), s[2].c_str(), s[3].c_str(), a.arg6, s[4].c_str(),
        s[5].c_str(), s[6].c_str(), a.arg10, s[7].c_str(), s[8].c_str(), s[9].c_str(),
        s[10].c_str(), s[11].c_str(), a.arg16, s[12].c_str(), s[13].c_str());
}

}  // namespace testmanage::host
