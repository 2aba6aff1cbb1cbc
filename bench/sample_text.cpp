/*
 * Builds random Chinese defect-report text by drawing phrases from fixed lists and joining them
 * with fixed punctuation. The public functions take the caller's generator and advance it, so the
 * text follows from its seed and from the calls made before. The lists are built on first use and
 * then shared, read-only, by all callers. Punctuation is divided between lists and functions: a
 * phrase that stands as a sentence carries its own full stop, while a fragment has none and gets
 * it from the function that joins it. The literal check at the end walks the same lists.
 */
#include "sample_text.h"

#include <cstdio>
#include <vector>

namespace tmbench::sample {
namespace {

using Phrases = std::vector<std::string>;

// A static local is built once, on the first call, and lives until the program ends, so the
// references that pick returns stay valid. The other lists work the same way.
const Phrases& objects() {
    static const Phrases list = {"入库单",   "出库单",   "盘点单",   "库存台账",   "报表",
                                 "升级包",   "心跳包",   "采集任务", "用户列表",   "权限设置",
                                 "打印模板", "查询条件", "导出文件", "接口返回值", "登录界面",
                                 "配置文件", "批次号",   "审批流程", "消息通知",   "附件上传",
                                 "数据字典", "日志查询", "定时任务", "缓存数据",   "统计图表",
                                 "工作流",   "客户档案", "合同列表", "价格表",     "订单"};
    return list;
}

// title puts one of these straight behind an object, without a separator, so a phrase has to read
// on from a noun: "报表" and "导出失败" give "报表导出失败".
const Phrases& problems() {
    static const Phrases list = {
        "保存后数据不更新", "显示不全",     "重复提交",       "响应慢",         "导出失败",
        "排序错误",         "缺少必填校验", "状态没有刷新",   "日期格式错误",   "内存占用过高",
        "显示乱码",         "合计不正确",   "无法删除",       "权限判断错误",   "偶尔丢失",
        "分页数量不对",     "打印错位",     "提示信息不准确", "超时后没有重试", "并发时数据冲突"};
    return list;
}

const Phrases& scenes() {
    static const Phrases list = {
        "在编辑界面",     "批量导入数据时",       "网络断开后重新连接时",  "连续运行 72 小时后",
        "切换用户后",     "在 1024×768 分辨率下", "并发 200 个用户访问时", "打开历史记录时",
        "导出报表时",     "升级到新版本后",       "第一次启动时",          "修改配置并保存后",
        "使用只读账户时", "数据量超过十万条时",   "系统时间跨天时",        "使用快捷键操作时",
        "打印预览时",     "从旧版本迁移数据后",   "文件路径含有中文时",    "同时打开多个窗口时"};
    return list;
}

// Used in two places: sentence adds "后" behind the phrase and tableCells puts it in a cell. It
// therefore needs to be free of closing punctuation, "|" and line breaks.
const Phrases& actions() {
    static const Phrases list = {
        "点击“保存”按钮",     "录入三行明细并提交",    "选择全部记录后删除", "按日期范围查询",
        "拖动列宽",           "连续两次点击“确定”",    "导入包含空行的文件", "修改数量后切换页签",
        "刷新列表",           "输入超过 200 字的备注", "上传附件",           "按编号排序",
        "关闭窗口再重新打开", "撤销上一步操作",        "复制并粘贴一行",     "筛选出空值记录",
        "修改密码后重新登录"};
    return list;
}

const Phrases& symptoms() {
    static const Phrases list = {"界面没有任何响应",       "提示“保存成功”但数据没有变化",
                                 "程序异常退出",           "列表中出现重复记录",
                                 "数量合计不正确",         "文字显示为问号",
                                 "日期列变成了数字",       "响应时间超过 10 秒",
                                 "内存占用持续增长",       "按钮状态没有刷新",
                                 "弹出未处理的异常对话框", "备注内容被截断",
                                 "排序结果错乱",           "进度条一直停在 0%",
                                 "日志中出现锁等待超时",   "服务器返回 500 错误",
                                 "页码显示为 0/0",         "删除后记录仍然存在"};
    return list;
}

const Phrases& expectations() {
    static const Phrases list = {
        "应当提示必填项",       "应在 2 秒内返回结果",   "应与接口文档一致", "应保留原有数据",
        "应自动生成调整单",     "应提示用户确认",        "应显示完整的内容", "应按时间先后排列",
        "应给出明确的错误信息", "不应影响其他用户的操作"};
    return list;
}

// These end with their own full stop, because paragraph appends them as they are.
const Phrases& remarks() {
    static const Phrases list = {"问题可以稳定重现。",     "偶尔出现，大约十次中有一次。",
                                 "旧版本中没有这个问题。", "更换测试机后现象相同。",
                                 "重启程序后恢复正常。",   "详细步骤见下表。",
                                 "已附上日志文件。",       "测试环境为双核处理器、4 GB 内存。",
                                 "数据库为测试库的副本。", "与上周提交的问题可能有关。"};
    return list;
}

const Phrases& fixes() {
    static const Phrases list = {"已修复，请回归测试。",
                                 "原因是事务没有提交，已改为同一事务中保存。",
                                 "为查询条件建立了索引，响应时间降到 0.3 秒。",
                                 "增加了输入校验和提示信息。",
                                 "改为分页读取，内存占用恢复正常。",
                                 "字体改为包含扩展汉字的字体。",
                                 "已按接口文档修改返回码。",
                                 "属于配置问题，已更新部署说明。",
                                 "无法重现，请提供更多信息。",
                                 "设计如此，已在帮助文档中说明。"};
    return list;
}

const Phrases& logMessages() {
    static const Phrases list = {"[INFO] 请求开始",
                                 "[INFO] 明细写入完成",
                                 "[WARN] 连接池已满，等待空闲连接",
                                 "[INFO] 保存结束",
                                 "[ERROR] 锁等待超时，事务已回滚",
                                 "[WARN] 接收队列已满，丢弃数据包",
                                 "[INFO] 缓存已刷新",
                                 "[DEBUG] 参数校验通过",
                                 "[ERROR] 空引用异常",
                                 "[INFO] 用户登录成功",
                                 "[WARN] 响应时间超过阈值",
                                 "[INFO] 定时任务启动"};
    return list;
}

const Phrases& errorTexts() {
    static const Phrases list = {
        "保存失败：数据库返回“锁等待超时”。", "打开窗口失败：找不到控件定义。",
        "导出失败：磁盘空间不足。",           "连接数据库失败：服务器没有响应。",
        "读取配置失败：文件格式错误。",       "打印失败：没有可用的打印机。"};
    return list;
}

// tableCells reads the first three entries of the picked header without checking, so a header
// needs at least three, and its rows have exactly three cells.
const std::vector<Phrases>& tableHeaders() {
    static const std::vector<Phrases> list = {{"步骤", "操作", "结果"},
                                              {"数据量", "查询条件", "耗时"},
                                              {"版本", "环境", "结果"},
                                              {"终端数", "上报频率", "丢包率"}};
    return list;
}

// Both ends are included: 1 and 4 can give 1, 2, 3 or 4.
std::string number(Rng& rng, int low, int high) {
    return std::to_string(rng.between(low, high));
}

std::string sentence(Rng& rng) {
    return rng.pick(scenes()) + "，" + rng.pick(actions()) + "后" + rng.pick(symptoms()) + "，" +
           rng.pick(expectations()) + "。";
}

// Stops at the first phrase that fails; an empty list passes.
bool listSafe(const Phrases& phrases) {
    for (const std::string& phrase : phrases) {
        if (!isLiteralSafe(phrase)) return false;
    }
    return true;
}

}  // namespace

std::string title(Rng& rng) {
    return rng.pick(objects()) + rng.pick(problems());
}

std::string paragraph(Rng& rng) {
    std::string text = sentence(rng);
    // below(3) gives 0, 1 or 2, so the paragraph has one to three parts. The first is a full
    // sentence; a later one is a sentence or a remark with even chance.
    const int more = rng.below(3);
    for (int i = 0; i < more; ++i)
        text += rng.chance(0.5) ? sentence(rng) : rng.pick(remarks());
    return text;
}

// The fix already ends in a full stop, so the version sentence follows directly, for instance
// "修改见版本 2.4.17。".
std::string feedbackParagraph(Rng& rng) {
    return rng.pick(fixes()) + "修改见版本 " + number(rng, 1, 4) + "." + number(rng, 0, 9) + "." +
           number(rng, 0, 30) + "。";
}

std::string tableCells(Rng& rng) {
    const Phrases& header = rng.pick(tableHeaders());
    std::string cells = header[0] + "|" + header[1] + "|" + header[2];
    const int rows = rng.between(2, 7);
    for (int row = 1; row <= rows; ++row) {
        // The line break comes before a row, not after it, so the text ends without an empty last
        // row.
        cells += '\n';
        // The first cell counts from 1. The third is a symptom in about six rows of ten, otherwise
        // a normal result with a time of 1 to 900 ms.
        cells += std::to_string(row) + "|" + rng.pick(actions()) + "|" +
                 (rng.chance(0.6) ? rng.pick(symptoms())
                                  : "正常，耗时 " + number(rng, 1, 900) + " 毫秒");
    }
    return cells;
}

std::string logLine(Rng& rng, const std::string& date, int secondOfDay) {
    char clock[40];
    // 3661 becomes 01:01:01. The hour wraps at 24, so a caller may count past midnight: 90000
    // gives 01:00:00, while the date stays as passed.
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", (secondOfDay / 3600) % 24,
                  (secondOfDay / 60) % 60, secondOfDay % 60);
    return date + " " + clock + " " + rng.pick(logMessages()) + "，线程 " + number(rng, 1, 64) +
           "，耗时 " + number(rng, 0, 5000) + " ms";
}

std::string errorMessage(Rng& rng) {
    return rng.pick(errorTexts());
}

// Searches single bytes. In UTF-8 the bytes of a Chinese character are all 0x80 or above, so a hit
// is a real quote or backslash. In GBK the second byte of a character can equal the backslash, so
// the test belongs before the conversion.
bool isLiteralSafe(const std::string& text) {
    return text.find('\'') == std::string::npos && text.find('\\') == std::string::npos;
}

// The lists are named one by one. A new list has to be added here as well, or its phrases go
// unchecked.
bool phrasesAreLiteralSafe() {
    for (const Phrases* phrases :
         {&objects(), &problems(), &scenes(), &actions(), &symptoms(), &expectations(), &remarks(),
          &fixes(), &logMessages(), &errorTexts()}) {
        if (!listSafe(*phrases)) return false;
    }
    for (const Phrases& header : tableHeaders()) {
        if (!listSafe(header)) return false;
    }
    return true;
}

}  // namespace tmbench::sample
