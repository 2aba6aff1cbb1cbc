#pragma once

// The two category commands of MainWindow's 设置 menu: each makes sure its kind of
// personmanage_sort has a root row, then opens the host's category dialog for that kind.
namespace testmanage {

// 项目类型设置: kind 'item', root item_1.
void OpenProjectTypeSettings();
// 测试类型设置: kind 'test', root test_1.
void OpenTestTypeSettings();

}  // namespace testmanage
