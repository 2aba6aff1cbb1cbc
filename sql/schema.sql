-- The module's tables. Load into an empty database with mariadb --default-character-set=utf8mb4;
-- the tables themselves are gbk, the charset that the module's connection speaks.
--
-- Key columns (numbers and codes that rows are found, deleted and numbered by) are gbk_nopad_bin:
-- under the case-blind, blank-padding default "m1" would be "M1" and "M2 " would be "M2", so a
-- delete or a lookup of one would reach the other's rows. gbk_bin would still pad. Names and
-- texts that people search keep the default.

-- Test records (defect reports) with their documents and feedback.
CREATE TABLE IF NOT EXISTS `cs_gl` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `编号` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL,
  `错误编号` VARCHAR(64) NULL DEFAULT NULL,
  `测试人员` VARCHAR(100) NOT NULL DEFAULT '',
  `模块编号` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  `所属项目` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  `格式` VARCHAR(16) NULL DEFAULT NULL,
  `测试类型` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  -- Text, not DATETIME: the module filters with LIKE 'YYYY-MM-DD%', which can use an index on text.
  `测试提交时间` VARCHAR(19) NOT NULL DEFAULT '',
  `测试备注` LONGBLOB NULL,
  `是否有测试附件` TINYINT NOT NULL DEFAULT 0,
  `测试附件文件名` TEXT NULL,
  `测试附件大小` VARCHAR(32) NOT NULL DEFAULT '',
  `修改情况` TINYINT NOT NULL DEFAULT 0,
  `修改人员` VARCHAR(100) NULL DEFAULT NULL,
  -- Same form as `测试提交时间`: the text of "select now()".
  `修改时间` VARCHAR(19) NULL DEFAULT NULL,
  `是否有反馈附件` TINYINT NOT NULL DEFAULT 0,
  `反馈附件文件名` TEXT NULL,
  `反馈附件大小` VARCHAR(32) NOT NULL DEFAULT '',
  `反馈备注` LONGBLOB NULL,
  -- The search box ignores letter case and trailing blanks in the key columns too. These
  -- copies compare that way, and their indexes find an equal text or a LIKE prefix; INVISIBLE
  -- keeps them out of `select *` and out of inserts without a column list.
  `查找_编号` VARCHAR(64) COLLATE gbk_chinese_ci AS (`编号`) VIRTUAL INVISIBLE,
  `查找_模块编号` VARCHAR(64) COLLATE gbk_chinese_ci AS (`模块编号`) VIRTUAL INVISIBLE,
  `查找_测试类型` VARCHAR(64) COLLATE gbk_chinese_ci AS (`测试类型`) VIRTUAL INVISIBLE,
  UNIQUE KEY `uk_cs_gl_编号` (`编号`),
  -- InnoDB ends every secondary index in `id`: the rows of one module or of one test type come
  -- in `id` order, and a page of them needs no sort.
  KEY `ix_cs_gl_模块` (`模块编号`, `所属项目`),
  KEY `ix_cs_gl_测试提交时间` (`测试提交时间`),
  KEY `ix_cs_gl_测试类型` (`测试类型`),
  KEY `ix_cs_gl_查找_编号` (`查找_编号`),
  KEY `ix_cs_gl_查找_模块编号` (`查找_模块编号`),
  KEY `ix_cs_gl_查找_测试类型` (`查找_测试类型`),
  -- The searched columns in `id` order, beside the rows' inline documents: a search that
  -- compares every row (contains) walks these few bytes a row and stops once a page is full.
  KEY `ix_cs_gl_id_查找` (`id`, `编号`, `模块编号`, `测试类型`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- Attached files of test records ("测试附件") and of their feedback ("反馈附件").
CREATE TABLE IF NOT EXISTS `cs_fj` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `编号` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  `附件类别` VARCHAR(16) NOT NULL DEFAULT '',
  `文件名` VARCHAR(255) NOT NULL DEFAULT '',
  `项目` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  `模块` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  `附件` LONGBLOB NULL,
  KEY `ix_cs_fj_编号` (`编号`),
  KEY `ix_cs_fj_模块` (`模块`, `项目`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- Test projects.
CREATE TABLE IF NOT EXISTS `cs_item` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `名称` VARCHAR(200) NOT NULL DEFAULT '',
  `客户` VARCHAR(200) NOT NULL DEFAULT '',
  `类型` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  `编号` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  `负责人` VARCHAR(100) NOT NULL DEFAULT '',
  `费用` VARCHAR(64) NOT NULL DEFAULT '',
  `起始时间` DATETIME NULL DEFAULT NULL,
  `结束时间` DATETIME NULL DEFAULT NULL,
  -- Read back as bytes up to the first zero byte.
  `备注` BLOB NULL,
  KEY `ix_cs_item_编号` (`编号`),
  KEY `ix_cs_item_类型` (`类型`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- Modules under test; a module is named by (`模块编号`, `所属项目`).
CREATE TABLE IF NOT EXISTS `cs_mklb` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `模块名称` VARCHAR(200) NOT NULL DEFAULT '',
  `测试人员` VARCHAR(100) NOT NULL DEFAULT '',
  `所属项目` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  `模块编号` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  `负责人员` VARCHAR(100) NOT NULL DEFAULT '',
  `版本号` VARCHAR(64) NOT NULL DEFAULT '',
  `起始时间` DATETIME NULL DEFAULT NULL,
  `结束时间` DATETIME NULL DEFAULT NULL,
  `备注` BLOB NULL,
  KEY `ix_cs_mklb_所属项目` (`所属项目`),
  KEY `ix_cs_mklb_模块编号` (`模块编号`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- Category trees shared with the host: 分类项 'item' (project types) and 'test' (test types).
CREATE TABLE IF NOT EXISTS `personmanage_sort` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `类别编号` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  `类别名称` VARCHAR(100) NOT NULL DEFAULT '',
  `上级编号` VARCHAR(64) COLLATE gbk_nopad_bin NOT NULL DEFAULT '0',
  `类别备注` VARCHAR(255) NOT NULL DEFAULT '',
  `分类项` VARCHAR(32) COLLATE gbk_nopad_bin NOT NULL DEFAULT '',
  KEY `ix_personmanage_sort_分类项` (`分类项`, `上级编号`),
  -- Whether a category has children asks for its code as a parent, of either kind.
  KEY `ix_personmanage_sort_上级编号` (`上级编号`),
  KEY `ix_personmanage_sort_类别编号` (`类别编号`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- Staff of the host; the module only reads names by employee number.
CREATE TABLE IF NOT EXISTS `personnel_file` (
  `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `员工编号` VARCHAR(32) COLLATE gbk_nopad_bin NOT NULL,
  `姓名` VARCHAR(100) NOT NULL DEFAULT '',
  UNIQUE KEY `uk_personnel_file_员工编号` (`员工编号`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;
