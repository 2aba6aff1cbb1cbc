-- Defaults of the host tables: the demo staff's rights, the window titles and the versions of
-- the sibling modules. personnel_file itself is filled with the demo data.

-- Module rights 16 to 18, project rights 19 to 21, on every menu.
INSERT INTO `host_rights` (`employee_no`, `menu_no`, `rights`) VALUES
  ('1001', '*', '16,17,18,19,20,21'),
  ('1002', '*', '16,17,18,19,20,21'),
  ('1003', '*', '16,17,18,19,20,21'),
  ('1004', '*', '16,17,18,19,20,21'),
  ('1005', '*', '16,17,18,19,20,21');

-- The window caption is main title + " - " + subtitle. No menu has a subtitle of its own, so
-- the default menu "0410" shows the '*' row.
INSERT INTO `host_title` (`menu_no`, `title`) VALUES
  ('', '测试管理系统'),
  ('*', '处理测试信息');

INSERT INTO `host_module_version` (`file_name`, `version`) VALUES
  ('hostbase.dll', '2.0.00.06.1230'),
  ('hostskin.dll', '2.0.00.06.1230'),
  ('hostcommon.dll', '2.0.00.06.1230'),
  ('hostconfig.dll', '2.0.00.06.1230'),
  ('hostpick.dll', '2.0.00.06.1230'),
  ('hostdocs.dll', '2.0.00.06.1230'),
  ('hostdocview.dll', '2.0.00.06.1230'),
  ('hostlayout.dll', '2.0.00.06.1230'),
  ('hosttransfer.dll', '2.0.00.06.1230'),
  ('hostmanual', '2.0.00.06.1230'),
  ('hostlogin.dll', '2.0.00.06.1230');
