// The texts that the host's system routines ask of the module.
#include <string>

#include "module/entry_points.h"

namespace testmanage {
namespace {

// The maker's contact lines: values of this build.
constexpr const char* kMakerLines[] = {
    "作者姓名：测试管理维护组",
    "邮政编码：100000",
    "通信地址：本机构建",
    "电话号码：无",
    "传真号码：无",
    "电子信箱：testmanage@localhost",
    "主页地址：http://localhost/",
};

}  // namespace

// Builds the text line by line as "label：value", with the maker's lines between the release date
// and the closing remark. The last line ends in CR LF too, so a reader can treat every line alike.
std::string GetVersionText() {
    std::string text;
    const auto line = [&text](std::string_view content) {
        text += content;
        text += "\r\n";
    };
    line("模块编号：041");
    line("模块名称：测试管理");
    line("模块版本：2.0.00.06.1230");
    line("发布日期：2006-12-30");
    for (const char* maker : kMakerLines)
        line(maker);
    line("其它信息：祝您一帆风顺，心想事成！");
    return text;
}

// Joins the table's entries, each followed by CR LF. An empty entry becomes a bare CR LF, which is
// a blank line: the four at the end of the table give the text four trailing blank lines.
std::string GetInterfaceText() {
    constexpr const char* kLines[] = {
        ".版本 2",
        "",
        ".子程序 外部接口_BUG管理, , 公开, 错误号：001",
        ".参数 参_MYSQL句柄, 整数型",
        ".参数 参_员工编号, 文本型",
        ".参数 参_菜单编号, 文本型",
        "",
        ".版本 2",
        "",
        ".子程序 外部接口_发送错误, , 公开, 错误号：002",
        ".参数 参数_错误号, 文本型",
        ".参数 参数_测试人, 文本型",
        ".参数 参数_版本号, 文本型",
        ".参数 参数_错误信息, 文本型",
        ".参数 参数_用户备注, 文本型",
        "",
        "",
        "",
        "",
    };
    std::string text;
    for (const char* line : kLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace testmanage
