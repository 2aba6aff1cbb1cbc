-- Tables of the host's interface services: list schemes (hostpick) and configuration values
-- (hostconfig), with their defaults. Load after host/sql/schema.sql.

-- A list scheme lays out one list: its columns, its page size and an optional condition that
-- applies to the rows of whatever statement fills the list. owner '*' serves every employee
-- without a scheme of his own; an owner compares exactly, as employee numbers do. Schemes made by
-- the filter dialog (is_filter 1) are answered to the list that asked for them only, never as
-- anyone's default.
CREATE TABLE IF NOT EXISTS `host_list_scheme` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `scheme_no` VARCHAR(100) NOT NULL,
  `list_key` VARCHAR(32) NOT NULL,
  `owner` VARCHAR(32) COLLATE gbk_nopad_bin NOT NULL DEFAULT '*',
  `is_filter` TINYINT NOT NULL DEFAULT 0,
  `page_size` INT NOT NULL DEFAULT 20,
  -- A WHERE condition over the statement's columns, without "where"; NULL or '' for none.
  `filter_condition` TEXT NULL,
  UNIQUE KEY `uk_host_list_scheme_no` (`scheme_no`),
  KEY `ix_host_list_scheme_key` (`list_key`, `owner`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- Columns of a scheme, left to right by position. width in pixels; alignment 0 left, 1 right,
-- 2 center.
CREATE TABLE IF NOT EXISTS `host_list_column` (
  `scheme_no` VARCHAR(100) NOT NULL,
  `position` INT NOT NULL,
  `field` VARCHAR(64) NOT NULL,
  `caption` VARCHAR(100) NOT NULL,
  `width` INT NOT NULL DEFAULT 100,
  `alignment` TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (`scheme_no`, `position`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- Configuration values by group and key. A key without a row is unset, and the module takes
-- its own default for it.
CREATE TABLE IF NOT EXISTS `host_config` (
  `config_group` VARCHAR(16) NOT NULL,
  `config_key` VARCHAR(64) NOT NULL,
  `config_value` VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`config_group`, `config_key`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- The three lists of the test management module, for every employee.
INSERT INTO `host_list_scheme` (`scheme_no`, `list_key`, `owner`, `page_size`) VALUES
  ('041_001_default', '041_001', '*', 20),
  ('041_002_default', '041_002', '*', 50),
  ('041_003_default', '041_003', '*', 20);

INSERT INTO `host_list_column` (`scheme_no`, `position`, `field`, `caption`, `width`, `alignment`)
VALUES
  -- Test records.
  ('041_001_default', 1, '编号', '编号', 170, 0),
  ('041_001_default', 2, '测试类型', '测试类型', 80, 0),
  ('041_001_default', 3, '测试人员', '测试人员', 80, 0),
  ('041_001_default', 4, '测试提交时间', '提交时间', 140, 0),
  ('041_001_default', 5, '修改情况', '修改情况', 70, 2),
  ('041_001_default', 6, '修改人员', '修改人员', 80, 0),
  ('041_001_default', 7, '修改时间', '修改时间', 140, 0),
  ('041_001_default', 8, '模块编号', '模块编号', 90, 0),
  ('041_001_default', 9, '所属项目', '所属项目', 90, 0),
  -- Projects.
  ('041_002_default', 1, '编号', '编号', 90, 0),
  ('041_002_default', 2, '名称', '名称', 150, 0),
  ('041_002_default', 3, '客户', '客户', 120, 0),
  ('041_002_default', 4, '类型', '类型', 80, 0),
  ('041_002_default', 5, '负责人', '负责人', 80, 0),
  ('041_002_default', 6, '起始时间', '起始时间', 140, 0),
  ('041_002_default', 7, '结束时间', '结束时间', 140, 0),
  -- Modules.
  ('041_003_default', 1, '模块编号', '模块编号', 90, 0),
  ('041_003_default', 2, '模块名称', '模块名称', 150, 0),
  ('041_003_default', 3, '所属项目', '所属项目', 90, 0),
  ('041_003_default', 4, '测试人员', '测试人员', 80, 0),
  ('041_003_default', 5, '负责人员', '负责人员', 80, 0),
  ('041_003_default', 6, '版本号', '版本号', 70, 0);

-- No configuration value is set: the module's defaults apply. The keys it reads, with the
-- default it takes for an unset one:
--   group 009 (interface options)
--     界面图片是否存在 1, 界面图片存在高度 60, 工具条列表方式 1, 工具条高度 55, 工具条是否存在 1,
--     查询分组框是否存在 1, 是否显示最小化 1, 是否显示恢复 1, 是否显示最大化 1,
--     树型框是否存在 1, 树型框存在宽度 180, 分隔条是否移动 1 (the two horizontal splitters)
--   group 010 (layout)
--     树型框高度 0.35 × client height, 两超一办高度1 a third of the column, 两超一办高度2 a third
--     of the column (each also as "n%" of the column), 分隔条是否移动 1 (the vertical splitter)
-- Example: INSERT INTO `host_config` VALUES ('009', '工具条高度', '40');
