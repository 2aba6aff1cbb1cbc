#include "picture_catalogue.h"

#include <utility>

namespace hostskin {
namespace {

struct Named {
    int index;
    std::string_view icon;
};

// The toolbars of the main window, the submit window and the two settings windows.
constexpr Named kToolbarPictures[] = {
    {0, "help-browser"},               // 帮助
    {3, "document-print"},             // 打印
    {4, "help-about"},                 // 关于
    {9, "application-exit"},           // 退出
    {130, "document-new"},             // 测试提交
    {131, "document-open"},            // 查看模块
    {132, "system-file-manager"},      // 查看项目
    {133, "preferences-system"},       // 基础设置
    {134, "document-save"},            // 立即提交
    {135, "edit-delete"},              // 删除模块
    {136, "list-remove"},              // 删除项目
    {137, "accessories-text-editor"},  // 提交修改信息, 修改
    {138, "list-add"},                 // 添加模块
    {139, "folder-new"},               // 添加项目
    {140, "document-properties"},      // 修改模块
    {141, "document-page-setup"},      // 修改项目
};
constexpr int kToolbarCount = 142;

// Each super button takes three pictures in a row: normal, hot, pressed. The pager arrows at
// 0..11 are ours; the module's windows name the others.
constexpr Named kSuperButtonTriples[] = {
    {0, "go-first"},                  // first page
    {3, "go-previous"},               // previous page
    {6, "go-next"},                   // next page
    {9, "go-last"},                   // last page
    {21, "edit-delete"},              // 删除
    {30, "accessories-text-editor"},  // 修改
    {33, "go-down"},                  // the drop-down pickers of types and projects
    {36, "edit-find"},                // 查询
    {39, "edit-find-replace"},        // 筛选
    {78, "list-add"},                 // 添加
    {96, "window-close"},             // 关闭, 关闭列表
    {120, "mail-send"},               // 发送
    {123, "mail-attachment"},         // 附件
    {126, "list-remove"},             // 删除 an attachment
    {135, "document-open"},           // 添加 an attachment (a file)
};
constexpr int kSuperButtonCount = 138;

// Date tree: 0 year, 1 month (and category roots), 2 day.
constexpr Named kTreePictures[] = {
    {0, "x-office-calendar"},
    {1, "folder"},
    {2, "text-x-generic"},
};
constexpr int kTreeCount = 3;

}  // namespace

GroupContents toolbarGroup() {
    GroupContents group{"toolbar.tmpg", 32, std::vector<PictureEntry>(kToolbarCount)};
    for (const Named& named : kToolbarPictures)
        group.pictures[named.index].icon = named.icon;
    return group;
}

GroupContents superButtonGroup() {
    GroupContents group{"super-buttons.tmpg", 24, std::vector<PictureEntry>(kSuperButtonCount)};
    constexpr PictureState kStates[] = {PictureState::Normal, PictureState::Hot,
                                        PictureState::Pressed};
    for (const Named& named : kSuperButtonTriples) {
        for (int i = 0; i < 3; ++i)
            group.pictures[named.index + i] = {named.icon, kStates[i]};
    }
    return group;
}

GroupContents treeGroup() {
    GroupContents group{"tree.tmpg", 16, std::vector<PictureEntry>(kTreeCount)};
    for (const Named& named : kTreePictures)
        group.pictures[named.index].icon = named.icon;
    return group;
}

}  // namespace hostskin
