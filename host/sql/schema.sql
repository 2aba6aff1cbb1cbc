-- The host's own tables, in the same database as the module's. The stand-in host libraries
-- read and write them; the module never names them.

-- Message texts shown by code. buttons: 1 OK, 2 OK and Cancel. icon: 0 information,
-- 1 warning, 2 error, 3 question.
CREATE TABLE IF NOT EXISTS `host_message` (
  `code` VARCHAR(20) NOT NULL PRIMARY KEY,
  `text` VARCHAR(500) NOT NULL,
  `buttons` TINYINT NOT NULL DEFAULT 1,
  `icon` TINYINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- Rights per user and menu; menu_no '*' serves every menu without a row of its own. A user
-- without any row is refused. Employee numbers compare exactly, as in personnel_file: "1001 " is
-- not 1001.
CREATE TABLE IF NOT EXISTS `host_rights` (
  `employee_no` VARCHAR(32) COLLATE gbk_nopad_bin NOT NULL,
  `menu_no` VARCHAR(32) NOT NULL,
  `rights` VARCHAR(255) NOT NULL,
  PRIMARY KEY (`employee_no`, `menu_no`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- menu_no '' holds the main title; '*' the subtitle of a menu without a row of its own.
CREATE TABLE IF NOT EXISTS `host_title` (
  `menu_no` VARCHAR(32) NOT NULL PRIMARY KEY,
  `title` VARCHAR(200) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- Installed versions of the sibling modules that the version check asks for.
CREATE TABLE IF NOT EXISTS `host_module_version` (
  `file_name` VARCHAR(100) NOT NULL PRIMARY KEY,
  `version` VARCHAR(32) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE IF NOT EXISTS `host_audit_log` (
  `id` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `logged_at` DATETIME NOT NULL,
  `employee_no` VARCHAR(32) NOT NULL,
  `module_no` VARCHAR(8) NOT NULL,
  `action` CHAR(5) NOT NULL,
  `object` VARCHAR(100) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=gbk;
